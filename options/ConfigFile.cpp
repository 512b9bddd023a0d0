/*
 * Maps the key=value records of Configs.ini onto GameSettings and the ConfigModel, and writes them
 * back in the same format. LoadConfigs applies the defaults and then passes each record to
 * ApplyRecord. Records after the [BANLIST] marker go to the ban list instead, and a Failed record
 * restores the defaults and fails the whole load. Box and whole-skin changes reach the
 * ConfigEvents sink only when a value actually changes.
 */
#include "options/ConfigFile.h"

#include "common/Numbers.h"
#include "options/ConfigRecords.h"
#include "options/PrivateFile.h"
#include "options/TextChecks.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace zolu {
namespace {

constexpr std::string_view kBanMarker = "[BANLIST]";
// Stands for every number too large for 16 bits: not 0, 1 or 2 and outside every range.
constexpr int kPast16Bits = 32768;

// A value read as a number. Every stored number is a signed 16-bit value;
// `fits` is false for larger ones, whatever their length.
struct Number {
    bool numeric = false;
    bool fits = false;
    int value = 0;
};

Number ReadNumber(std::string& text) {
    if (!NumValue(text)) return {};
    // A digit string that ParseInt16 rejects, such as 40000, comes back as numeric but not
    // fitting.
    const auto value = ParseInt16(text); // digits only, so "no number" means too large
    if (!value) return {true, false, 0};
    return {true, true, *value};
}

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

const char* Flag(bool set) {
    return set ? "1" : "0";
}

} // namespace

ConfigFile::ConfigFile(GameSettings& settings, ConfigModel& model, UniformRandom random, ConfigEvents* events)
    : settings_(settings), model_(model), random_(std::move(random)), events_(events ? events : &noEvents_) {}

void ConfigFile::SetDefaultConfigs() {
    std::string name = "Rirevi";
    for (int i = 0; i < 4; ++i) {
        // Scales the draw by 9 and clamps, so each digit is 0 to 8 even for a draw of 1; a draw of
        // 0.5 gives 4.
        const int digit = std::clamp(static_cast<int>(random_() * 9), 0, 8);
        name += static_cast<char>('0' + digit);
    }
    model_.Lobby.UserName = std::move(name);
    model_.Lobby.IPText.clear();
    events_->AddressChanged(model_.Lobby.IPText);

    settings_.CurrentSkin = 1;
    SetWholeSkin(1);
    settings_.WinMode = 0;
    settings_.StartCards = 8;
    settings_.GameMode = 0;
    settings_.MaxPlayers = 8;
    settings_.TimeOut = 0;
    settings_.AutoDeal = 0;
    model_.Options.BotLevel = 1;
}

bool ConfigFile::LoadConfigs(const QString& path) {
    // Cleared before reading, so ApplyWholeSkinDefault can tell whether this file held ZOLUSKIN.
    wholeSkinSeen_ = false;
    // Defaults come first, so keys missing from the file keep their default value.
    SetDefaultConfigs();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetDefaultConfigs();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SetDefaultConfigs();
        return false;
    }

    bool banSection = false;
    // Once the marker record has been applied, every later record is a ban entry; the answer of
    // AddBannedIP is dropped, so entries without the dotted form are skipped silently.
    for (const std::string& record : ReadRecords(std::string_view(bytes.constData(), bytes.size()))) {
        if (banSection) {
            model_.Options.Bans.AddBannedIP(record);
            continue;
        }
        const auto eq = record.find('=');
        // A record without '=' becomes a whole-record key with an empty value.
        const std::string key = CapIt(TrimSpaces(std::string_view(record).substr(0, eq)));
        std::string value = eq == std::string::npos ? std::string() : TrimSpaces(record.substr(eq + 1));
        // Only Failed aborts the load, and the defaults then replace the records already applied;
        // an Ignored record leaves its field as it was.
        if (ApplyRecord(key, std::move(value)) == Outcome::Failed) {
            SetDefaultConfigs();
            return false;
        }
        if (key == kBanMarker) banSection = true;
    }
    return true;
}

// Text keys and BOTLEVEL are matched before the number is read, so they take any value; the other
// keys need a digit string, and any other value is ignored.
ConfigFile::Outcome ConfigFile::ApplyRecord(const std::string& key, std::string value) {
    // Text fields take the value as it is.
    if (key == "USER") {
        model_.Lobby.UserName = std::move(value);
        events_->UserNameLoaded(model_.Lobby.UserName);
        return Outcome::Applied;
    }
    if (key == "IP") {
        model_.Lobby.IPText = std::move(value);
        events_->AddressChanged(model_.Lobby.IPText);
        return Outcome::Applied;
    }
    if (key == "GAMENAME" || key == "PASSWORD" || key == "PROXYSERVER") {
        auto& field = key == "GAMENAME"   ? model_.Options.GameName
                      : key == "PASSWORD" ? model_.Options.Password
                                          : model_.Options.ProxyServer;
        field = std::move(value);
        return Outcome::Applied;
    }

    if (key == "BOTLEVEL") {
        // Files from before the levels lack it; anything but a level reads as Normal.
        model_.Options.BotLevel = value == "0" ? 0 : value == "2" ? 2 : 1;
        return Outcome::Applied;
    }

    const Number n = ReadNumber(value);
    if (!n.numeric) return Outcome::Ignored;
    // These two have no range of their own, only the 16 bits they are kept in;
    // a larger number has always meant a broken file.
    if (key == "SKIN" || key == "PROXYPORT") {
        // An oversized SKIN or PROXYPORT fails the whole load, unlike the other keys.
        if (!n.fits) return Outcome::Failed;
        if (key == "SKIN")
            settings_.CurrentSkin = static_cast<int16_t>(n.value);
        else
            model_.Options.ProxyPort = value; // as written, leading zeros and all
        return Outcome::Applied;
    }
    // Past 16 bits a number is still a number: the ranged keys refuse it, the
    // keys that take any number (or any number but 0) take it as such.
    const int v = n.fits ? n.value : kPast16Bits;
    // Stores the number only when the key's check passes; a failed check leaves the current value
    // in place.
    const auto set16 = [&](int16_t& target, bool ok) {
        if (!ok) return Outcome::Ignored;
        target = static_cast<int16_t>(v);
        return Outcome::Applied;
    };

    if (key == "MAXPLAYERS") return set16(settings_.MaxPlayers, InRange(v, 2, 8));
    if (key == "STARTCARDS") return set16(settings_.StartCards, InRange(v, 6, 12));
    if (key == "TIMEOUT") return set16(settings_.TimeOut, v == 0 || InRange(v, 10, 300));
    if (key == "AUTODEAL") return set16(settings_.AutoDeal, v == 0 || InRange(v, 3, 600));
    if (key == "PORT") {
        // Only ports the options dialog would accept come back.
        if (!InRange(v, 1, 32766)) return Outcome::Ignored;
        // Written back from the parsed number, so 0080 becomes 80.
        model_.Options.PortText = std::to_string(v);
        return Outcome::Applied;
    }
    if (key == "ZOLUSKIN") {
        wholeSkinSeen_ = true;
        // Any number marks the key as seen, but only 2 changes the look; ZOLUSKIN=5 keeps the
        // default 1 and also stops ApplyWholeSkinDefault.
        if (v == 2) SetWholeSkin(2);
        return Outcome::Applied;
    }
    if (key == "WINMODE") {
        // Stored the other way round: 1 is "One Winner" (WinMode 0).
        settings_.WinMode = v == 1 ? 0 : 1;
        return Outcome::Applied;
    }
    if (key == "GAMEMODE") {
        settings_.GameMode = v != 0 ? 1 : 0;
        return Outcome::Applied;
    }
    if (key == "MUSIC") {
        if (v != 0 && v != 1) return Outcome::Ignored;
        SetBox(model_.Sounds.Music, ConfigBox::Music, v == 1);
        events_->SongButtonsEnabled(v == 1);
        return Outcome::Applied;
    }
    if (key == "PROXYSENALBED") {
        SetBox(model_.Options.ProxyEnabled, ConfigBox::Proxy, v != 0);
        // The group event fires each time this key is applied, while SetBox sends the box event
        // only on a change.
        events_->ProxyGroupEnabled(v != 0);
        return Outcome::Applied;
    }
    struct Box {
        const char* key;
        bool& field;
        ConfigBox which;
    };
    // Each entry binds a key to the model field it sets; any nonzero number checks the box.
    const Box boxes[] = {
        {"PUBLISH", model_.Options.PublishGame, ConfigBox::PublishGame},
        {"PLUSTHREE", model_.Options.DisablePlusThree, ConfigBox::DisablePlusThree},
        {"CARDCHANGER", model_.Options.DisableCardsChanger, ConfigBox::DisableCardsChanger},
        {"SOUND", model_.Sounds.Sound, ConfigBox::Sound},
        {"SHUFFLE", model_.Sounds.Shuffle, ConfigBox::Shuffle},
        {"REPEAT", model_.Sounds.Repeat, ConfigBox::Repeat},
        {"OPENPORT", model_.Options.OpenRouterPort, ConfigBox::OpenRouterPort},
    };
    for (const Box& box : boxes) {
        if (key == box.key) {
            SetBox(box.field, box.which, v != 0);
            return Outcome::Applied;
        }
    }
    return Outcome::Ignored;
}

void ConfigFile::SetBox(bool& box, ConfigBox which, bool set) {
    // No event when the value is unchanged, so a loaded value equal to the current state emits
    // nothing for that box.
    if (box == set) return;
    box = set;
    events_->CheckBoxChanged(which, set);
}

void ConfigFile::SetWholeSkin(int16_t look) {
    if (settings_.WholeSkin == look) return;
    settings_.WholeSkin = look;
    events_->WholeSkinChanged(look);
}

void ConfigFile::ApplyWholeSkinDefault() {
    if (!wholeSkinSeen_) SetWholeSkin(2);
}

std::string ConfigFile::ConfigText() const {
    const OptionsModel& o = model_.Options;
    const SoundSwitches& s = model_.Sounds;
    const auto num = [](int v) { return std::to_string(v); };
    // Fixed record order; WINMODE is written as 1 for WinMode 0, the reverse of how ApplyRecord
    // reads it, so saving and loading keep the mode.
    const std::pair<const char*, std::string> settings[] = {
        {"ZOLUSKIN=", num(settings_.WholeSkin)},
        {"USER=", model_.Lobby.UserName},
        {"IP=", model_.Lobby.IPText},
        {"PORT=", o.PortText},
        {"TIMEOUT=", num(settings_.TimeOut)},
        {"AUTODEAL=", num(settings_.AutoDeal)},
        {"PUBLISH=", Flag(o.PublishGame)},
        {"STARTCARDS=", num(settings_.StartCards)},
        {"SKIN=", num(settings_.CurrentSkin)},
        {"MAXPLAYERS=", num(settings_.MaxPlayers)},
        {"GAMENAME=", o.GameName},
        {"PASSWORD=", o.Password},
        {"WINMODE=", Flag(settings_.WinMode == 0)},
        {"GAMEMODE=", num(settings_.GameMode)},
        {"PLUSTHREE=", Flag(o.DisablePlusThree)},
        {"CARDCHANGER=", Flag(o.DisableCardsChanger)},
        {"MUSIC=", Flag(s.Music)},
        {"SOUND=", Flag(s.Sound)},
        {"SHUFFLE=", Flag(s.Shuffle)},
        {"REPEAT=", Flag(s.Repeat)},
        {"PROXYSENALBED=", Flag(o.ProxyEnabled)},
        {"PROXYSERVER=", o.ProxyServer},
        {"PROXYPORT=", o.ProxyPort},
        {"OPENPORT=", Flag(o.OpenRouterPort)},
        {"BOTLEVEL=", num(o.BotLevel)},
    };
    std::string text;
    for (const auto& [key, value] : settings)
        text += WriteRecord(std::string(key) + value);
    // The marker goes after all the settings, so on reading back every record that follows it is
    // taken as a ban.
    text += WriteRecord(kBanMarker);
    for (const std::string& ban : o.Bans.Entries())
        text += WriteRecord(ban);
    return text;
}

bool ConfigFile::SaveConfigs(const QString& path) const {
    return WritePrivateFile(path, ConfigText());
}

} // namespace zolu
