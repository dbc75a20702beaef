#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zun::race {

// One line of the race screen's standings list: a ranked participant.
struct StandingsLine {
    int rank = 0;  // 1 for the leader
    QString participantId;
    QString nama;
    int skor = 0;
    bool own = false;  // the participant this screen races for, told by participant id
    bool operator==(const StandingsLine&) const = default;
};

// One line of the standings list as the race screen shows it: "Urutan-3:Ani:24".
QString standingsLine(int rank, const QString& nama, int skor);

// The text the list shows for a line.
QString standingsText(const StandingsLine& line);

// The texts of the lines, in their order.
QStringList standingsTexts(const std::vector<StandingsLine>& lines);

}  // namespace zun::race
