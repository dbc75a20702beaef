#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace zun::ui {

// The race screen's elements, named for what they show.
enum class RaceElement {
    window,
    colour,
    name,
    participantId,
    className,
    packageCode,
    length,
    closeButton,
    firstOperand,
    operatorText,
    secondOperand,
    equalsSign,
    answerBox,
    afterAnswer,
    remaining,
    elapsed,
    circuit,
    correct,
    wrong,
    skipped,
    speed,
    gauge,
    position,
    standings,
};

// The one table of the object names the race screen's elements carry: the names its controls
// have always had, which automation, the end-to-end tests and the style sheet find them by.
struct RaceElementName {
    RaceElement element;
    const char* objectName;
};
inline constexpr std::array<RaceElementName, 24> kRaceElementNames{{
    {RaceElement::window, "Form1"},
    {RaceElement::colour, "Shape1"},
    {RaceElement::name, "lbnama"},
    {RaceElement::participantId, "lbidpeserta"},
    {RaceElement::className, "lbkelas"},
    {RaceElement::packageCode, "lbkdpaket"},
    {RaceElement::length, "lblama"},
    {RaceElement::closeButton, "Command1"},
    {RaceElement::firstOperand, "Label1"},
    {RaceElement::operatorText, "Label2"},
    {RaceElement::secondOperand, "Label3"},
    {RaceElement::equalsSign, "Label5"},
    {RaceElement::answerBox, "Text2"},
    {RaceElement::afterAnswer, "lbbelakang"},
    {RaceElement::remaining, "lbsisamundur"},
    {RaceElement::elapsed, "Label7"},
    {RaceElement::circuit, "Picture3"},
    {RaceElement::correct, "lbbenar"},
    {RaceElement::wrong, "lbsalah"},
    {RaceElement::skipped, "lbskip"},
    {RaceElement::speed, "lbkec"},
    {RaceElement::gauge, "ucDashboard1"},
    {RaceElement::position, "Label16"},
    {RaceElement::standings, "List2"},
}};

constexpr bool followsElementOrder() {
    for (std::size_t i = 0; i < kRaceElementNames.size(); ++i) {
        if (static_cast<std::size_t>(kRaceElementNames[i].element) != i) {
            return false;
        }
    }
    return true;
}
static_assert(followsElementOrder(), "the rows follow the order of RaceElement");

// The object name of an element.
inline QString raceObjectName(RaceElement e) {
    return QString::fromLatin1(kRaceElementNames[static_cast<std::size_t>(e)].objectName);
}

}  // namespace zun::ui
