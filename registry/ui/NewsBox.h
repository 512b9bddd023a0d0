#pragma once

#include "registry/News.h"
#include "ui/WindowArt.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QPlainTextEdit;

namespace zolu {

class ImageButton;

inline constexpr std::string_view kNewsConnecting = "Connecting to server...";
inline constexpr std::string_view kNewsError =
    "Error: Could not retrieve the news\r\n"
    "If you're behind a fire wall or a proxy server, then go to the Proxy Settings in the Options menu.";
inline constexpr std::string_view kCantLaunchBrowser = "Can't launch browser";

// The lobby's news: the text from the registry's web server, shown as plain
// text and never as markup, a reload button offered after a failure, and two
// buttons that open the game's home page and forum announced with the news.
class NewsBox : public QWidget {
    Q_OBJECT

  public:
    // Opens a web address in the desktop's browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static bool OpenInDesktopBrowser(const QUrl& url);

    explicit NewsBox(QWidget* parent = nullptr, UrlOpener openUrl = OpenInDesktopBrowser);

    static constexpr int kButtonHeight = 26;
    static constexpr QSize kReloadSize{78, kButtonHeight};

    // The pictures and colours of a look.
    void SetLook(int look);
    // Only the colours: where a look change hands the pictures over itself.
    void SetColours(int look);
    // The page and forum buttons share one width; a narrow lobby column asks for less.
    // The page and forum pictures are not painted again (SetLook does that).
    void SetButtonWidth(int width);
    // What the page and forum buttons show in a look at a size.
    static art::ButtonPictures PageButtonPictures(int look, QSize size);
    static art::ButtonPictures ForumButtonPictures(int look, QSize size);

    // Start-up and the reload button: "Connecting to server...", the gathering
    // pictures in place of the two buttons, and a news download requested.
    void ReloadNews();
    // The news could not be fetched: the error text and the reload button.
    void NewsError();
    void ShowNews(const News& news);

    // Addresses from anywhere but an http or https address with a host are kept
    // out: the button would hand them to the desktop, which might run them.
    void SetZOLUPAGEaddress(std::string_view address);
    void SetZOLUForumaddress(std::string_view address);
    const std::string& PageAddress() const { return pageAddress_; }
    const std::string& ForumAddress() const { return forumAddress_; }

    // The two web buttons' clicks.
    void OpenPage();
    void OpenForum();

    QPlainTextEdit* NewsTXT() const { return newsTXT_; }
    ImageButton* ReloadNewsCMD() const { return reloadNewsCMD_; }
    ImageButton* ZOLUPAGECMD() const { return zoluPageCMD_; }
    ImageButton* ZOLUFORUMCMD() const { return zoluForumCMD_; }
    QLabel* PageGathering() const { return pageGathering_; }
    QLabel* ForumGathering() const { return forumGathering_; }

  signals:
    void LoadNewsRequested();

  private:
    void SetNewsText(std::string_view text1255);
    enum class BoxTitle { Zolu, Program };
    void Open(const std::string& address, BoxTitle title);
    void ShowAddressButton(ImageButton& button, QLabel& gathering, const std::string& address);

    UrlOpener openUrl_;
    QPlainTextEdit* newsTXT_ = nullptr;
    ImageButton* reloadNewsCMD_ = nullptr;
    ImageButton* zoluPageCMD_ = nullptr;
    ImageButton* zoluForumCMD_ = nullptr;
    QLabel* pageGathering_ = nullptr;
    QLabel* forumGathering_ = nullptr;
    QLabel* caption_ = nullptr;
    std::string pageAddress_;
    std::string forumAddress_;
    int look_ = 1;
    QSize buttonSize_{100, kButtonHeight};
};

} // namespace zolu
