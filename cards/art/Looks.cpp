/*
 * Maps a card index to what its picture shows, from the catalogue's name and colour for that
 * index. Numbers are chosen by index range; every other kind is chosen by matching the name, and
 * anything unmatched becomes the back.
 */
#include "cards/CardCatalogue.h"
#include "cards/art/Faces.h"

namespace zolu::art {

Look LookOf(int index) {
    using namespace card_text;
    const std::string_view name = CardNameOf(index);
    // The catalogue's colour offset minus one is the colour slot; ColourChoice and SuperRun
    // override it with -1.
    const int colour = ColorOffset(CardColorOf(index)) - 1;
    // Four indices per value: indices 1..4 give 1, and 33..36 give (36 - 1) / 4 + 1 = 9.
    if (index >= 1 && index <= 36) return {Kind::Number, (index - 1) / 4 + 1, colour};
    if (name == Plus) return {Kind::Plus, 0, colour};
    if (name == Stop) return {Kind::Stop, 0, colour};
    if (name == CourseChanger) return {Kind::Turn, 0, colour};
    if (name == CardsChanger) return {Kind::PassHands, 0, colour};
    if (name == ColorChanger) return {Kind::ColourChoice, 0, -1};
    if (name == Merv) return {Kind::Run, 0, colour};
    if (name == SuperMerv) return {Kind::SuperRun, 0, -1};
    if (name == PlusThree) return {Kind::PlusThree, 0, colour};
    if (name == Blank) return {Kind::Blank, 0, colour};
    return {Kind::Back, 0, -1};
}

} // namespace zolu::art
