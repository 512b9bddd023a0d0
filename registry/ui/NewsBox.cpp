#include "registry/ui/NewsBox.h"

#include "cards/ui/PicCom.h"
#include "common/Text1255.h"
#include "ui/Messages.h"
#include "ui/WindowArt.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zolu {

namespace {

void Apply(PicCom& button, const art::ButtonPictures& pictures) {
    button.SetPictures(pictures.up, pictures.down, pictures.dis);
}

// Stands where a web button will appear while the news is on its way: a dim
// outline of the button with three dots.
QPixmap GatheringPicture(int look, QSize size) {
    const art::LookColors colors = art::ColorsOf(look);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QColor edge = colors.text;
    edge.setAlpha(110);
    p.setPen(QPen(edge, 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(picture.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(Qt::NoPen);
    QColor dot = colors.accent;
    for (int i = 0; i < 3; ++i) {
        dot.setAlpha(90 + 60 * i);
        p.setBrush(dot);
        p.drawEllipse(QPointF(size.width() / 2.0 + (i - 1) * 12.0, size.height() / 2.0), 3.0, 3.0);
    }
    return picture;
}

// The news file ends its lines with CR LF; the box wants plain line breaks.
QString DisplayText(std::string_view text1255) {
    QString text = FromWire(text1255);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

} // namespace

bool NewsBox::OpenInDesktopBrowser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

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
        auto* button = new PicCom(this);
        button->setObjectName(name);
        button->setFixedSize(size);
        return button;
    };
    reloadNewsCMD_ = makeButton("ReloadNewsCMD", buttonSize_);
    zoluPageCMD_ = makeButton("ZOLUPAGECMD", buttonSize_);
    zoluForumCMD_ = makeButton("ZOLUFORUMCMD", buttonSize_);
    connect(reloadNewsCMD_, &PicCom::Click, this, &NewsBox::ReloadNews);
    connect(zoluPageCMD_, &PicCom::Click, this, &NewsBox::OpenPage);
    connect(zoluForumCMD_, &PicCom::Click, this, &NewsBox::OpenForum);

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
    for (QWidget* w : std::initializer_list<QWidget*>{reloadNewsCMD_, zoluPageCMD_, zoluForumCMD_,
                                                      pageGathering_, forumGathering_})
        w->setFixedSize(buttonSize_);
    SetLook(look_);
}

void NewsBox::SetLook(int look) {
    look_ = look;
    // Narrow buttons keep their captions whole with the shorter words.
    const bool narrow = buttonSize_.width() < 96;
    Apply(*reloadNewsCMD_, art::TextButton(look, narrow ? tr("Reload") : tr("Reload News"), buttonSize_));
    Apply(*zoluPageCMD_, art::TextButton(look, narrow ? tr("Web Page") : tr("Home Page"), buttonSize_));
    Apply(*zoluForumCMD_, art::TextButton(look, tr("Forum"), buttonSize_));
    const QPixmap gathering = GatheringPicture(look, buttonSize_);
    pageGathering_->setPixmap(gathering);
    forumGathering_->setPixmap(gathering);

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
    SetZOLUPAGEaddress(news.PageAddress);
    ShowAddressButton(*zoluPageCMD_, *pageGathering_, pageAddress_);
    SetZOLUForumaddress(news.ForumAddress);
    ShowAddressButton(*zoluForumCMD_, *forumGathering_, forumAddress_);
    SetNewsText(news.Text);
}

void NewsBox::ShowAddressButton(PicCom& button, QLabel& gathering, const std::string& address) {
    gathering.hide();
    button.show();
    button.SetEnabled(!address.empty());
}

void NewsBox::SetZOLUPAGEaddress(std::string_view address) {
    pageAddress_ = IsWebAddress(address) ? std::string(address) : std::string();
}

void NewsBox::SetZOLUForumaddress(std::string_view address) {
    forumAddress_ = IsWebAddress(address) ? std::string(address) : std::string();
}

void NewsBox::OpenPage() {
    Open(pageAddress_);
}

void NewsBox::OpenForum() {
    Open(forumAddress_);
}

void NewsBox::Open(const std::string& address) {
    if (!IsWebAddress(address)) return;
    const QUrl url(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    if (!openUrl_ || !openUrl_(url)) ShowZoluMessage(this, MessageKind::Refusal, kCantLaunchBrowser);
}

void NewsBox::SetNewsText(std::string_view text1255) {
    newsTXT_->setPlainText(DisplayText(text1255));
}

} // namespace zolu
