/*
 * Runs the options dialog as plain state: every edit, click and choice lands in the controller or
 * in the ConfigModel's Options and ends in Changed(), which tells the view, if one is set, to
 * redraw. Number fields are held as text and reach GameSettings only when OKCMD has refilled
 * blanks, checked that each holds a number and pulled each into its range; OK then drives the
 * timers and tells the target. Two panel slots, a base and one laid over it, decide what shows.
 * LoadingScreen refills the fields on construction and on every Open.
 */
#include "options/OptionsController.h"

#include "common/Numbers.h"
#include "options/TextChecks.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace zolu {
namespace {

// OK stays disabled unless the Port field holds a number in this range.
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 32766;
// Configs.ini keeps the proxy port in 16 bits; a larger one would spoil the
// next reading of the whole file.
constexpr int kHighestProxyPort = 32767;

constexpr char kMaximumTail[] = " (It's the maximum)";
constexpr char kMinimumTail[] = " (It's the minimum)";

// The number a field holds: digits after trimming its spaces. Digits beyond
// what any field can hold only need to stay "too large".
std::optional<int> FieldNumber(std::string text) {
    if (!NumValue(text)) return std::nullopt;
    const auto first = text.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    if (text.size() - first > 6) return 999999;
    return static_cast<int>(*ParseInteger(text, 0, 999999));
}

// A field of spaces alone counts as empty, just like an empty one.
bool IsBlank(std::string_view text) {
    return TrimSpaces(text).empty();
}

// One numeric field that OK holds inside a range; `off` fields may also be 0.
struct Range {
    OptionsField field;
    const char* lead;
    int min;
    int max;
    bool off;
};

// The order here is the order in which OK checks the fields and warns. Timeout and Auto Deal are
// off fields: 0 passes as switched off, any other value below the minimum is raised.
constexpr Range kRanges[] = {
    {OptionsField::MaxPlayers, "Max Players is set to ", 2, 8, false},
    {OptionsField::StartCards, "Start Cards is set to ", 6, 12, false},
    {OptionsField::Timeout, "Timeout is set to ", 10, 300, true},
    {OptionsField::AutoDeal, "Auto Deal is set to ", 3, 600, true},
};

// The name a refusal gives each numeric field.
const char* NameOf(OptionsField field) {
    // Only the fields of kRanges reach here; the empty name belongs to every other field.
    switch (field) {
    case OptionsField::MaxPlayers:
        return "Max Players";
    case OptionsField::StartCards:
        return "Start Cards";
    case OptionsField::Timeout:
        return "Timeout";
    case OptionsField::AutoDeal:
        return "Auto Deal";
    default:
        return "";
    }
}

// The game name the dialog offers: the player's, or a neutral one while the
// player has no name yet (a bare "'s Game" reads as a fault).
std::string DefaultGameName(std::string_view playerName) {
    // Example: a player named Ace is offered "Ace's Game".
    if (playerName.empty()) return "ZOLU Game";
    return std::string(playerName) + "'s Game";
}

} // namespace

// Auto Deal and Max Players have no key filter, so any text can land in them; NumbersReadable
// stops OK when they hold no number. Max Players keeps one character, enough for its range 2..8,
// and the proxy server has no length limit. The final return is reached only for a value outside
// the enum.
OptionsFieldRule RuleOf(OptionsField field) {
    switch (field) {
    case OptionsField::StartCards:
        return {2, &FilterDigitKey};
    case OptionsField::Timeout:
        return {3, &FilterDigitKey};
    case OptionsField::AutoDeal:
        return {3, nullptr};
    case OptionsField::MaxPlayers:
        return {1, nullptr};
    case OptionsField::GameName:
        return {30, &FilterTextKey};
    case OptionsField::Password:
        return {15, &FilterTextKey};
    case OptionsField::Port:
        return {5, &FilterDigitKey};
    case OptionsField::ProxyServer:
        return {0, &FilterNameKey};
    case OptionsField::ProxyPort:
        return {5, &FilterDigitKey};
    }
    return {0, nullptr};
}

// The fields are filled at once; no view is set yet, so Changed() reaches nobody.
OptionsController::OptionsController(GameSettings& settings, ConfigModel& config, OptionsTarget& target)
    : settings_(settings), config_(config), target_(target) {
    LoadingScreen();
}

void OptionsController::SetView(OptionsView* view) {
    // Changed() makes the new view show the current state immediately.
    view_ = view;
    Changed();
}

void OptionsController::Changed() {
    if (view_) view_->Changed();
}

// --- Opening and closing ------------------------------------------------------

void OptionsController::LoadingScreen() {
    // A proxy or ban list panel left open falls back to its base panel.
    over_ = base_;
    startCards_ = std::to_string(settings_.StartCards);
    // The port shown is the one the target uses now, replacing whatever text the field held.
    config_.Options.PortText = std::to_string(target_.GetPort());
    // The opener's player name names the game, whatever the file said.
    SetText(OptionsField::GameName, DefaultGameName(config_.Lobby.UserName));
    maxPlayers_ = std::to_string(settings_.MaxPlayers);
    // Any nonzero mode stored in the settings shows as the second option.
    winMode_ = settings_.WinMode == 0 ? 0 : 1;
    gameMode_ = settings_.GameMode == 0 ? 0 : 1;
    // Each box first (its click writes its own default), then the stored value.
    SetBox(OptionsBox::AutoDeal, settings_.AutoDeal != 0);
    autoDeal_ = std::to_string(settings_.AutoDeal);
    SetBox(OptionsBox::Timeout, settings_.TimeOut != 0);
    timeout_ = std::to_string(settings_.TimeOut);
    // Judged after the port and game name above are set, since both gate OK.
    UpdateOKButton();
    lockGame_ = target_.GetGameClosed();
    Changed();
}

void OptionsController::Open(OptionsPanel panel, std::string title) {
    // LoadingScreen resets the panel to its base, so the requested panel must be shown after it.
    LoadingScreen();
    title_ = std::move(title);
    ShowPanel(panel);
    shown_ = true;
    Changed();
}

void OptionsController::Hide() {
    shown_ = false;
    Changed();
}

void OptionsController::SetTitle(std::string title) {
    title_ = std::move(title);
    Changed();
}

// --- Panels -------------------------------------------------------------------

OptionsPanel OptionsController::VisiblePanel() const {
    return over_;
}

void OptionsController::ShowPanel(OptionsPanel panel) {
    // Only Game and Connection become the base; Proxy and BanList are laid over it, and OKBanCMD
    // returns to that base. Example: the ban list opened from Game shows Game again on Back.
    if (panel == OptionsPanel::Game || panel == OptionsPanel::Connection) base_ = panel;
    over_ = panel;
    Changed();
}

void OptionsController::ProxyCMD() {
    ShowPanel(OptionsPanel::Proxy);
}

void OptionsController::CloseProxySettingsCMD() {
    // Closing the proxy panel always goes to Connection, which also becomes the base.
    ShowPanel(OptionsPanel::Connection);
}

void OptionsController::BanListCMD() {
    ShowPanel(OptionsPanel::BanList);
}

void OptionsController::OKBanCMD() {
    over_ = base_;
    Changed();
}

// --- Fields -------------------------------------------------------------------

template <class Self> auto& OptionsController::StoreOf(Self& self, OptionsField field) {
    // The model sits behind a reference, so constness has to be passed on.
    std::conditional_t<std::is_const_v<Self>, const OptionsModel, OptionsModel>& o = self.config_.Options;
    // Every branch yields a std::string of the same constness, so auto& deduces one type: const
    // for Text, mutable for Store. The last return only covers a value outside the enum.
    switch (field) {
    case OptionsField::StartCards:
        return self.startCards_;
    case OptionsField::Timeout:
        return self.timeout_;
    case OptionsField::AutoDeal:
        return self.autoDeal_;
    case OptionsField::MaxPlayers:
        return self.maxPlayers_;
    case OptionsField::GameName:
        return o.GameName;
    case OptionsField::Password:
        return o.Password;
    case OptionsField::Port:
        return o.PortText;
    case OptionsField::ProxyServer:
        return o.ProxyServer;
    case OptionsField::ProxyPort:
        return o.ProxyPort;
    }
    return self.startCards_;
}

std::string& OptionsController::Store(OptionsField field) {
    return StoreOf(*this, field);
}

const std::string& OptionsController::Text(OptionsField field) const {
    return StoreOf(*this, field);
}

void OptionsController::SetText(OptionsField field, std::string_view text) {
    const OptionsFieldRule rule = RuleOf(field);
    // Example: 12a345 pasted into Port loses the letter to the digit filter and is then cut to
    // five characters, 12345. Fields without a filter keep the text as given, only cut.
    std::string kept = rule.filter ? KeepAccepted(text, rule.filter) : std::string(text);
    if (rule.maxLength > 0 && kept.size() > static_cast<std::size_t>(rule.maxLength))
        kept.resize(static_cast<std::size_t>(rule.maxLength));
    Store(field) = std::move(kept);
    // The port gates OK; so does the game name, which would otherwise be
    // judged only when the port last changed.
    if (field == OptionsField::Port || field == OptionsField::GameName) UpdateOKButton();
    Changed();
}

void OptionsController::LeaveField(OptionsField field) {
    std::string& text = Store(field);
    // Number fields left blank take their stored setting back, except Timeout, which becomes 0
    // without clearing its box; OK clears the box later. Text that is not a number is left for OK
    // to refuse.
    switch (field) {
    case OptionsField::StartCards:
        if (IsBlank(text)) text = std::to_string(settings_.StartCards);
        break;
    case OptionsField::MaxPlayers:
        if (IsBlank(text)) text = std::to_string(settings_.MaxPlayers);
        break;
    case OptionsField::AutoDeal:
        if (IsBlank(text)) text = std::to_string(settings_.AutoDeal);
        break;
    case OptionsField::Timeout:
        if (IsBlank(text)) text = std::to_string(0);
        break;
    case OptionsField::Port:
        // Through SetText so OK is judged again for the restored port.
        if (IsBlank(text)) SetText(field, std::to_string(target_.GetPort()));
        break;
    case OptionsField::ProxyPort:
        if (IsBlank(text)) {
            text = std::to_string(0);
        } else if (const auto n = FieldNumber(text); n && *n > kHighestProxyPort) {
            text = std::to_string(kHighestProxyPort);
            if (view_) view_->ShowWarning("Proxy Port is set to " + text + kMaximumTail);
        }
        break;
    case OptionsField::GameName:
    case OptionsField::Password:
        // Through SetText so the trimmed name is judged for OK again; a name of spaces alone
        // becomes empty and disables OK.
        SetText(field, TrimSpaces(text));
        break;
    case OptionsField::ProxyServer:
        break;
    }
    Changed();
}

template <class Self> auto& OptionsController::BoxOf(Self& self, OptionsBox box) {
    std::conditional_t<std::is_const_v<Self>, const OptionsModel, OptionsModel>& o = self.config_.Options;
    // Same scheme as StoreOf: constness follows Self, and the last return only covers a value
    // outside the enum.
    switch (box) {
    case OptionsBox::Timeout:
        return self.timeoutBox_;
    case OptionsBox::AutoDeal:
        return self.autoDealBox_;
    case OptionsBox::PlusThree:
        return o.DisablePlusThree;
    case OptionsBox::CardChanger:
        return o.DisableCardsChanger;
    case OptionsBox::Taunt:
        return o.Taunts;
    case OptionsBox::LockGame:
        return self.lockGame_;
    case OptionsBox::Publish:
        return o.PublishGame;
    case OptionsBox::Proxy:
        return o.ProxyEnabled;
    case OptionsBox::OpenPort:
        return o.OpenRouterPort;
    }
    return self.timeoutBox_;
}

bool OptionsController::Box(OptionsBox box) const {
    return BoxOf(*this, box);
}

void OptionsController::SetBox(OptionsBox box, bool set) {
    bool& value = BoxOf(*this, box);
    // No change means no default written and no redraw; only a real change resets the timer text.
    if (value == set) return;
    value = set;
    // Ticking a timer box offers its smallest interval; clearing it turns the
    // timer off.
    if (box == OptionsBox::Timeout) timeout_ = std::to_string(set ? 10 : 0);
    if (box == OptionsBox::AutoDeal) autoDeal_ = std::to_string(set ? 3 : 0);
    Changed();
}

int OptionsController::BotLevelChoice() const {
    return config_.Options.BotLevel;
}

void OptionsController::ChooseBotLevel(int level) {
    // Levels outside 0..2, or the one already chosen, change nothing and cause no redraw.
    if (level < 0 || level > 2 || level == config_.Options.BotLevel) return;
    config_.Options.BotLevel = level;
    Changed();
}

void OptionsController::ChooseWinMode(int option) {
    // While the table has disabled the choice, or for an option other than 0 or 1, the click is
    // ignored.
    if (!winModeEnabled_ || (option != 0 && option != 1)) return;
    winMode_ = option;
    Changed();
}

void OptionsController::ChooseGameMode(int option) {
    if (!gameModeEnabled_ || (option != 0 && option != 1)) return;
    gameMode_ = option;
    Changed();
}

void OptionsController::SetWinModeEnabled(bool enabled) {
    winModeEnabled_ = enabled;
    Changed();
}

void OptionsController::SetGameModeEnabled(bool enabled) {
    gameModeEnabled_ = enabled;
    Changed();
}

// --- OK and Cancel ------------------------------------------------------------

void OptionsController::UpdateOKButton() {
    // Example: Port 0, 32767 or text without a number leaves OK disabled, as does an empty game
    // name even with Port 80.
    const auto port = FieldNumber(config_.Options.PortText);
    okEnabled_ = port && *port >= kLowestPort && *port <= kHighestPort && !config_.Options.GameName.empty();
    Changed();
}

// A field without a number is sent back to the player before anything changes.
bool OptionsController::NumbersReadable() {
    // Stops at the first field without a number, so at most one warning shows; the Port field
    // needs no check here since OK is enabled only for a port in range.
    for (const Range& r : kRanges) {
        if (!FieldNumber(Text(r.field))) {
            if (view_) view_->ShowWarning(std::string(NameOf(r.field)) + " must be a whole number");
            return false;
        }
    }
    return true;
}

// Puts every number field into its range, one warning per corrected field.
void OptionsController::CorrectRanges() {
    for (const Range& r : kRanges) {
        std::string& text = Store(r.field);
        // NumbersReadable has already passed, so every range field holds a number. Example:
        // Timeout 5 is an off field but not 0, so it rises to 10 with "Timeout is set to 10 (It's
        // the minimum)"; Start Cards 999 drops to 12 with the maximum tail.
        const int n = *FieldNumber(text);
        const char* tail = nullptr;
        int fixed = n;
        if (n > r.max) {
            fixed = r.max;
            tail = kMaximumTail;
        } else if (n < r.min && !(r.off && n == 0)) {
            fixed = r.min;
            tail = kMinimumTail;
        }
        if (!tail) continue;
        text = std::to_string(fixed);
        Changed();
        if (view_) view_->ShowWarning(r.lead + text + tail);
    }
}

bool OptionsController::OKCMD() {
    // A disabled OK does nothing, not even refilling blank fields.
    if (!okEnabled_) return false;
    // Focus may still sit in a field the player emptied.
    for (OptionsField f :
         {OptionsField::MaxPlayers, OptionsField::StartCards, OptionsField::Timeout, OptionsField::AutoDeal})
        if (IsBlank(Text(f))) LeaveField(f);
    // Leaving the field is not the only way to OK; the proxy port must never
    // reach the file too large for the next start to read.
    LeaveField(OptionsField::ProxyPort);
    // When a field holds no number, OK stops here: blank fields were already refilled and the
    // proxy port capped, but no setting has changed.
    if (!NumbersReadable()) return false;

    // A timer field left at 0 clears its box, so the box matches the switched-off timer; the zero
    // itself passes CorrectRanges as off.
    if (FieldNumber(autoDeal_) == 0) SetBox(OptionsBox::AutoDeal, false);
    if (FieldNumber(timeout_) == 0) SetBox(OptionsBox::Timeout, false);
    CorrectRanges();

    // After CorrectRanges every value is at most 600, so each fits int16_t.
    settings_.StartCards = static_cast<int16_t>(*FieldNumber(startCards_));
    settings_.TimeOut = static_cast<int16_t>(*FieldNumber(timeout_));
    settings_.AutoDeal = static_cast<int16_t>(*FieldNumber(autoDeal_));
    settings_.MaxPlayers = static_cast<int16_t>(*FieldNumber(maxPlayers_));
    // okEnabled_ is judged again on every change of the port text, so the port here lies in
    // 1..32766.
    target_.ChangePort(static_cast<int16_t>(*FieldNumber(config_.Options.PortText)));
    settings_.WinMode = static_cast<int16_t>(winMode_);
    settings_.GameMode = static_cast<int16_t>(gameMode_);

    // Timers switched off stop now; one still set restarts with the new interval, the turn timer
    // only during a round and the auto deal timer only between rounds. The seconds are widened to
    // 32 bits first: 600 seconds give 600000 milliseconds, beyond int16_t.
    if (settings_.TimeOut == 0) target_.StopTurnTimer();
    if (settings_.AutoDeal == 0) target_.StopAutoDealTimer();
    const bool round = target_.RoundInProgress();
    if (settings_.TimeOut > 0 && round) target_.StartTurnTimer(int32_t{settings_.TimeOut} * 1000);
    if (settings_.AutoDeal > 0 && !round) target_.StartAutoDealTimer(int32_t{settings_.AutoDeal} * 1000);

    // The options are applied and the lock set before the dialog hides and the target hears it
    // closed.
    target_.ApplyGameOptions();
    target_.SetGameClosed(lockGame_);

    shown_ = false;
    Changed();
    target_.OptionsClosed();

    // A host sends the new game info to every player; then the game is posted online or removed,
    // as the Publish box says.
    if (target_.AmIHosting()) target_.SendToEverybody("[GAMEINFO]" + target_.MakeServerInfoText());
    if (config_.Options.PublishGame)
        target_.UpdateOnlineGame();
    else
        target_.UnPostMe();
    return true;
}

void OptionsController::CancelCMD() {
    // Cancel keeps the edits for the file, so the same cap holds here.
    LeaveField(OptionsField::ProxyPort);
    // Nothing reaches GameSettings or the target beyond the close notice; the controller's own
    // number fields are refilled from the settings on the next Open.
    shown_ = false;
    Changed();
    target_.OptionsClosed();
}

// --- Ban list -----------------------------------------------------------------

bool OptionsController::AddBannedIP(const std::string& address) {
    // The redraw comes whether or not the address was accepted.
    const bool dotted = config_.Options.Bans.AddBannedIP(address);
    Changed();
    return dotted;
}

void OptionsController::AddBanCMD() {
    if (!view_) return;
    const auto answer = view_->AskText("Enter the IP address you want to ban:");
    // A cancelled dialog or an empty answer adds nothing and shows no warning; without a view
    // nobody can be asked.
    if (!answer || answer->empty()) return;
    if (!AddBannedIP(*answer)) view_->ShowWarning("Invalid IP Address");
}

void OptionsController::RemoveBanCMD(int selected) {
    // No selection (-1) or an index past the list leaves it untouched.
    if (selected < 0 || static_cast<std::size_t>(selected) >= config_.Options.Bans.size()) return;
    config_.Options.Bans.Remove(static_cast<std::size_t>(selected));
    Changed();
}

const std::vector<std::string>& OptionsController::BanEntries() const {
    return config_.Options.Bans.Entries();
}

// --- This machine's addresses ---------------------------------------------------

void OptionsController::SetIPList(std::vector<std::string> addresses) {
    ipList_ = std::move(addresses);
    Changed();
}

int OptionsController::IPListClick(int selected) {
    if (ipList_.empty()) return -1;
    // A selection outside the list, such as -1 for none, falls back to the first entry; the index
    // is answered even when no view is there to copy it.
    if (selected < 0 || static_cast<std::size_t>(selected) >= ipList_.size()) selected = 0;
    if (view_) view_->CopyToClipboard(ipList_[static_cast<std::size_t>(selected)]);
    return selected;
}

} // namespace zolu
