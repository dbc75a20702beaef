#pragma once

#include <QString>

namespace zun {

// One line of the standings list as the race screen shows it: "Urutan-3:Ani:24".
QString standingsLine(int rank, const QString& nama, int skor);

}  // namespace zun
