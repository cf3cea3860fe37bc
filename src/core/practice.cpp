// The practice settings of the command line and of the running game.
#include "core/practice.h"
#include "core/record_list.h"

namespace nova {

PracticeSettings PracticeRequest;
PracticeSettings Practice;

void list_practice_records(RecordList& list) {
  list.add_not_dumped("PracticeRequest", PracticeRequest,
                      "the command line's request; the dump shows the running game's");
  list.add("practice", Practice);
}

}  // namespace nova
