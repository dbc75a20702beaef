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

// Colours of the screen, finding its elements by their object names; fonts are set per
// element so that the layout scaling can scale them.
inline constexpr const char* kRaceScreenStyle = R"(
RaceScreenWidget { background: #eef2f6; }
#header { background: #1e3a5f; }
#header QLabel { color: #ffffff; }
#header QLabel[caption="true"] { color: #9fb6d3; }
#lbidpeserta, #lbkelas { color: #c9d6e8; }
#connection { color: #ffd0d0; }
#questionCard, #timeCard, #positionCard, #tileBenar, #tileSalah, #tileSkip, #tileKec {
    background: #ffffff; border: 1px solid #d3dae3; border-radius: 8px; }
#questionCard QLabel, #timeCard QLabel, #positionCard QLabel { color: #1b2733; border: none; }
QLabel[caption="true"] { color: #6b7a8c; border: none; }
#lbbenar { color: #1d8a3a; border: none; }
#lbsalah { color: #c62828; border: none; }
#lbskip { color: #c77700; border: none; }
#lbkec { color: #1b2733; border: none; }
#timeCard #lbsisamundur { color: #b3261e; }
#Text2 { border: 2px solid #1e3a5f; border-radius: 6px; padding: 0 6px; background: #fffdf0;
         color: #1b2733; }
#Text2:disabled { border-color: #b8c2cc; background: #f1f3f5; color: #8a96a3; }
#Command1 { background: #c62828; color: white; border: none; border-radius: 6px; }
#Command1:hover { background: #e53935; }
#List2 { background: #ffffff; border: 1px solid #d3dae3; border-radius: 8px; color: #1b2733; }
#List2::item { padding: 1px 6px; }
#Picture3 { border: none; }
)";

}  // namespace zun::ui
