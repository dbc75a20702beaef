#pragma once

#include "core/Messages.h"

namespace zun::ui {

// "Jadikan Komputer Ini Server Kelas": asks whether to make this computer the class's
// database server (and whether to open it to the class's network), runs
// `zunctl server setup` beside this program (it asks for the administrator's password
// through the desktop when MariaDB's administrator is root) and shows what it said: the
// address the pupils' machines type or pick. True when the set-up succeeded.
bool offerClassServerSetup(Messages& messages);

}  // namespace zun::ui
