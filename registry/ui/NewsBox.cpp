/*
 * Runs the lobby's news panel: a read-only text box, home page and forum buttons each paired with
 * a gathering picture, and a reload button. ReloadNews puts the panel into a loading state and
 * emits LoadNewsRequested. The outcome comes back through NewsError or ShowNews, which swap the
 * pictures back for the buttons. Clicks go through Open to the UrlOpener given at construction,
 * which falls back to an error box. SetLook redraws pictures and colours.
 */
#include "registry/ui/NewsBox.h"

#include "common/Text1255.h"
#include "ui/ImageButton.h"
#include "ui/Messages.h"
#include "ui/NewsArt.h"
#include "ui/WindowArt.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zolu {

namespace {

void Apply(ImageButton& button, const art::ButtonPictures& pictures) {
    button.SetPictures(pictures.up, pictures.down, pictures.dis);
}

// The news file ends its lines with CR LF; the box wants plain line breaks.
QString DisplayText(std::string_view text1255) {
    QString text = FromWire(text1255);
    // CR LF is replaced first. Rewriting lone CRs before it would turn "a\r\nb" into "a\n\nb",
    // leaving an empty line between the two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

} // namespace

// This is the default opener. When the desktop cannot open the URL it returns false, and Open then
// shows its error box.
bool NewsBox::OpenInDesktopBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

// openUrl may be empty; Open then goes straight to the error box.
NewsBox::NewsBox(QWidget* parent, UrlOpener openUrl) : QWidget(parent), openUrl_(std::move(openUrl)) {
    setObjectName("NewsBox");
    caption_ = new QLabel(tr("News"), this);

    newsTXT_ = new QPlainTextEdit(this);
    newsTXT_->setObjectName("NewsTXT");
    newsTXT_->setReadOnly(true);
    newsTXT_->setUndoRedoEnabled(false);
    newsTXT_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    newsTXT_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const auto makeButton = [this](const char* name, QSize size) {
        auto* button = new ImageButton(this);
        button->setObjectName(name);
        button->setFixedSize(size);
        return button;
    };
    // The reload button keeps one size and one set of pictures in both looks.
    reloadNewsCMD_ = makeButton("ReloadNewsCMD", kReloadSize);
    Apply(*reloadNewsCMD_, art::ReloadButton(kReloadSize));
    zoluPageCMD_ = makeButton("ZOLUPAGECMD", buttonSize_);
    zoluForumCMD_ = makeButton("ZOLUFORUMCMD", buttonSize_);
    connect(reloadNewsCMD_, &ImageButton::Click, this, &NewsBox::ReloadNews);
    connect(zoluPageCMD_, &ImageButton::Click, this, &NewsBox::OpenPage);
    connect(zoluForumCMD_, &ImageButton::Click, this, &NewsBox::OpenForum);

    pageGathering_ = new QLabel(this);
    pageGathering_->setObjectName("PageGathering");
    pageGathering_->setFixedSize(buttonSize_);
    forumGathering_ = new QLabel(this);
    forumGathering_->setObjectName("ForumGathering");
    forumGathering_->setFixedSize(buttonSize_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(zoluPageCMD_);
    buttons->addWidget(pageGathering_);
    buttons->addWidget(zoluForumCMD_);
    buttons->addWidget(forumGathering_);
    buttons->addStretch();
    buttons->addWidget(reloadNewsCMD_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(caption_);
    layout->addWidget(newsTXT_, 1);
    layout->addLayout(buttons);

    // SetButtonWidth only resizes the widgets. The pictures are drawn for buttonSize_ inside
    // SetLook, so the width has to be set first.
    SetButtonWidth(buttonSize_.width());
    SetLook(1);
    // Before the first download: nothing to open, nothing to reload.
    pageGathering_->hide();
    forumGathering_->hide();
    zoluPageCMD_->SetEnabled(false);
    zoluForumCMD_->SetEnabled(false);
    reloadNewsCMD_->hide();
}

void NewsBox::SetButtonWidth(int width) {
    buttonSize_.setWidth(width);
    // All four widgets share one size, so each gathering picture takes exactly the place of its
    // button while the news loads.
    for (QWidget* w :
         std::initializer_list<QWidget*>{zoluPageCMD_, zoluForumCMD_, pageGathering_, forumGathering_})
        w->setFixedSize(buttonSize_);
}

namespace {
// Narrow buttons keep their captions whole with the shorter words.
QString PageCaption(QSize size) {
    // For example, a width of 90 gives "Web Page", and 96 or more gives "Home Page".
    return size.width() < 96 ? NewsBox::tr("Web Page") : NewsBox::tr("Home Page");
}
// The two buttons stand side by side: one caption size for both.
int NewsCaptionSize(QSize size) {
    return art::CaptionPixelSize({PageCaption(size), NewsBox::tr("Forum")}, size);
}
} // namespace

art::ButtonPictures NewsBox::PageButtonPictures(int look, QSize size) {
    return art::TextButton(look, PageCaption(size), size, NewsCaptionSize(size));
}

art::ButtonPictures NewsBox::ForumButtonPictures(int look, QSize size) {
    return art::TextButton(look, tr("Forum"), size, NewsCaptionSize(size));
}

void NewsBox::SetLook(int look) {
    Apply(*zoluPageCMD_, PageButtonPictures(look, buttonSize_));
    Apply(*zoluForumCMD_, ForumButtonPictures(look, buttonSize_));
    const QPixmap gathering = art::GatheringPicture(look, buttonSize_);
    pageGathering_->setPixmap(gathering);
    forumGathering_->setPixmap(gathering);
    SetColours(look);
}

void NewsBox::SetColours(int look) {
    look_ = look;
    const art::LookColors colors = art::ColorsOf(look);
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::WindowText, colors.accent);
    caption_->setPalette(captionPalette);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    QPalette textPalette = newsTXT_->palette();
    textPalette.setColor(QPalette::Base, colors.field);
    textPalette.setColor(QPalette::Text, colors.text);
    newsTXT_->setPalette(textPalette);
}

void NewsBox::ReloadNews() {
    // Reload stays hidden and disabled until NewsError offers it again, so a second click cannot
    // come before an outcome. After a success it stays hidden.
    reloadNewsCMD_->hide();
    reloadNewsCMD_->SetEnabled(false);
    SetNewsText(kNewsConnecting);
    pageGathering_->show();
    forumGathering_->show();
    zoluPageCMD_->hide();
    zoluForumCMD_->hide();
    zoluPageCMD_->SetEnabled(true);
    zoluForumCMD_->SetEnabled(true);
    emit LoadNewsRequested();
}

void NewsBox::NewsError() {
    // A failed download shows the address buttons again but disabled, since no address is known,
    // and offers reload.
    SetNewsText(kNewsError);
    pageGathering_->hide();
    forumGathering_->hide();
    zoluPageCMD_->show();
    zoluForumCMD_->show();
    zoluPageCMD_->SetEnabled(false);
    zoluForumCMD_->SetEnabled(false);
    reloadNewsCMD_->show();
    reloadNewsCMD_->SetEnabled(true);
}

void NewsBox::ShowNews(const News& news) {
    // Each address is checked and stored before its button is shown. For example, news with no
    // forum address leaves the forum button visible but disabled.
    SetZOLUPAGEaddress(news.PageAddress);
    ShowAddressButton(*zoluPageCMD_, *pageGathering_, pageAddress_);
    SetZOLUForumaddress(news.ForumAddress);
    ShowAddressButton(*zoluForumCMD_, *forumGathering_, forumAddress_);
    SetNewsText(news.Text);
}

void NewsBox::ShowAddressButton(ImageButton& button, QLabel& gathering, const std::string& address) {
    gathering.hide();
    button.show();
    button.SetEnabled(!address.empty());
}

void NewsBox::SetZOLUPAGEaddress(std::string_view address) {
    // Anything that is not a web address is stored as empty. That disables the button and makes
    // Open return without doing anything.
    pageAddress_ = IsWebAddress(address) ? std::string(address) : std::string();
}

void NewsBox::SetZOLUForumaddress(std::string_view address) {
    forumAddress_ = IsWebAddress(address) ? std::string(address) : std::string();
}

void NewsBox::OpenPage() {
    Open(pageAddress_, BoxTitle::Zolu);
}

void NewsBox::OpenForum() {
    // This one box has always carried the program's own title, not "ZOLU".
    Open(forumAddress_, BoxTitle::Program);
}

void NewsBox::Open(const std::string& address, BoxTitle title) {
    // An empty address, which is what any invalid one is stored as, ends here with no message.
    if (!IsWebAddress(address)) return;
    // The address is read as Latin-1 and parsed in StrictMode, so a malformed URL becomes invalid
    // rather than being tolerated.
    const QUrl url(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    // A missing opener, or one that returns false, falls through to the error box.
    if (openUrl_ && openUrl_(url)) return;
    QMessageBox* box = ShowZoluMessage(this, MessageKind::Error, kCantLaunchBrowser);
    // Only the forum's box is retitled with the application's display name; the page's box keeps
    // the title ShowZoluMessage gave it.
    if (title == BoxTitle::Program) box->setWindowTitle(QGuiApplication::applicationDisplayName());
}

void NewsBox::SetNewsText(std::string_view text1255) {
    // setPlainText replaces the whole text, so each status or news item overwrites the one before
    // it.
    newsTXT_->setPlainText(DisplayText(text1255));
}

} // namespace zolu
