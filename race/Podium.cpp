/*
 * Builds the podium's pedestals from the ranked lines in the order second, first, third, so the
 * winner stands in the middle and any place beyond the ranking is left out.
 */
#include "race/Podium.h"

namespace zun::race {

std::vector<PodiumColumn> podiumColumns(const std::vector<ClassLine>& ranked) {
    std::vector<PodiumColumn> columns;
    for (const int place : {2, 1, 3}) {
        const size_t index = static_cast<size_t>(place - 1);
        // With two pupils, place 3 has index 2, past the end, so only the pedestals for places 2
        // and 1 are built.
        if (index >= ranked.size()) {
            continue;
        }
        columns.push_back({place, index, QString::number(place),
                           QStringLiteral("Mobil ") + QString::number(ranked[index].carNumber)});
    }
    return columns;
}

}  // namespace zun::race
