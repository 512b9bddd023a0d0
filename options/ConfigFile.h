#pragma once

#include "options/GameSettings.h"
#include "options/OptionsModel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace zolu {

// Lobby fields that Configs.ini carries.
struct LobbyFields {
    std::string UserName; // UserNameTXT
    std::string IPText;   // IPText: the address last typed to join
};

// The four switches of the table's sound menu.
struct SoundSwitches {
    bool Music = true;    // MusicCHK "Play Music"
    bool Sound = true;    // SoundCHK "Play Sounds"
    bool Shuffle = false; // RandomCHK "Shuffle"
    bool Repeat = false;  // RepeatCHK "Repeat"
};

// Everything the file stores besides GameSettings. Owned by the program next to
// GameSettings; the windows show and edit its parts.
struct ConfigModel {
    LobbyFields Lobby;
    OptionsModel Options;
    SoundSwitches Sounds;
};

enum class ConfigBox {
    PublishGame,
    DisablePlusThree,
    DisableCardsChanger,
    Music,
    Sound,
    Shuffle,
    Repeat,
    Proxy,
    OpenRouterPort
};

// What the windows do when reading the file changes one of their fields. Every
// call comes after the model holds the new value. The defaults do nothing, so a
// headless program or a test overrides only what it needs.
class ConfigEvents {
  public:
    virtual ~ConfigEvents() = default;
    // USER= was read: the lobby checks the name (it may replace it) and sets its
    // host and connect buttons.
    virtual void UserNameLoaded(std::string& /*name*/) {}
    // The address field was set (also when emptied by the defaults).
    virtual void AddressChanged(const std::string& /*text*/) {}
    // WholeSkin took a new value: apply that look, select it in the skin menu.
    virtual void WholeSkinChanged(int16_t /*look*/) {}
    // A check box took a different value: run its click handling.
    virtual void CheckBoxChanged(ConfigBox /*box*/, bool /*set*/) {}
    // MUSIC=0/1 was read: the table's next/previous song buttons follow it.
    virtual void SongButtonsEnabled(bool /*enabled*/) {}
    // PROXYSENALBED= was read: the dialog's proxy group follows it.
    virtual void ProxyGroupEnabled(bool /*enabled*/) {}
};

// Uniform random numbers in [0, 1); the program seeds its source from the clock,
// tests from a fixed seed.
using UniformRandom = std::function<double()>;

// Reads and writes Configs.ini for one program run.
class ConfigFile {
  public:
    // `events` may be null; otherwise it must outlive this object.
    ConfigFile(GameSettings& settings, ConfigModel& model, UniformRandom random,
               ConfigEvents* events = nullptr);

    // Defaults before reading: a random player name "Rirevi" + four digits 0-8,
    // an empty address, skin 1, look 1, and the game values of a new game.
    // Check boxes, dialog texts and the ban list are left as they are.
    void SetDefaultConfigs();

    // Reads the file at `path` and applies every record it understands. A
    // missing or unreadable file, or a SKIN=/PROXYPORT= number too large for its
    // setting, ends the reading and puts the defaults back (what other records
    // set stays). Answers whether the whole file was read.
    bool LoadConfigs(const QString& path);

    // Writes every setting in its fixed order, "[BANLIST]" and one record
    // per ban, replacing the file only when all of it is written (0600).
    // Answers whether the file now holds them.
    bool SaveConfigs(const QString& path) const;

    // The whole content SaveConfigs writes.
    std::string ConfigText() const;

    // Whether the last LoadConfigs met a numeric ZOLUSKIN= record.
    bool WholeSkinSeen() const { return wholeSkinSeen_; }

    // Look 2 is the look of a player who never chose one: applied after reading
    // when the file said nothing about it.
    void ApplyWholeSkinDefault();

  private:
    enum class Outcome { Applied, Ignored, Failed };

    Outcome ApplyRecord(const std::string& key, std::string value);
    void SetBox(bool& box, ConfigBox which, bool set);
    void SetWholeSkin(int16_t look);

    GameSettings& settings_;
    ConfigModel& model_;
    UniformRandom random_;
    ConfigEvents* events_;
    ConfigEvents noEvents_;
    bool wholeSkinSeen_ = false;
};

} // namespace zolu
