#pragma once

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

namespace zolu {

// The two options every command line of ours answers, worded alike.
struct HelpAndVersion {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Print these options and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Print the version and exit.")};
};

// The parser's help text with its usage line naming `program` as it is
// started, wherever the executable lives.
QString HelpTextNaming(const QCommandLineParser& parser, const QString& program);

} // namespace zolu
