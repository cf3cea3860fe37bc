// The practice settings of the command line and of the running game.
#include "core/practice.h"

namespace nova {

PracticeSettings PracticeRequest;
PracticeSettings Practice;

}  // namespace nova
