// The three pieces of music, each composed in code and returned as a standard MIDI file image.
#pragma once
#include <string>

namespace nova::assets {

std::string compose_title();  // "title.mid": calm, night sky, about 100 s before it loops
std::string compose_stage();  // "sht.mid": driving, the length of the stage
std::string compose_boss();   // "boss.mid": intense, a shorter loop for the fight

}  // namespace nova::assets
