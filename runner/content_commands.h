// Authoring commands over a game folder: `roadnest encipher GAME IN OUT` enciphers a text (a
// localisation table's JSON) into the save-file format under the game's "M_KEY" setting, and
// `roadnest csv2json GAME SHEET.csv` converts a typed sheet into
// GAME/_GameAssets/Resources/JsonData/<SHEET>.json.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Runner {

// The words after the command. 0 on success, 1 when the work fails (the reason on `err`, no
// output written), 2 on misuse.
int EncipherMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Csv2JsonMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Runner
