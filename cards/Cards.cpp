#include "cards/Cards.h"

#include "cards/BuiltInSets.h"
#include "cards/CardCatalogue.h"

namespace zolu {

Cards::Cards() : merv_(BuiltInSet(BuiltIn::Def)) {}

void Cards::GetNameAndColor(int index)
{
    if (!IsCardIndex(index)) return;
    lastName_ = CardNameOf(index);
    lastColor_ = CardColorOf(index);
    cardName_ = lastName_;
    cardColor_ = lastColor_;
}

CardIndex Cards::GetCardIndex(std::string_view name, std::string_view color) const
{
    return CardIndexOf(name, color);
}

void Cards::LoadPic(int index)
{
    if (!IsCardIndex(index)) index = kCardBack;
    mainPic_ = merv_[static_cast<std::size_t>(index)];
    GetNameAndColor(index);
}

} // namespace zolu
