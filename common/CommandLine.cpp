/*
 * Rewrites the start of a parser's help text so its usage line names the given program.
 */
#include "common/CommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace zolu {

QString HelpTextNaming(const QCommandLineParser& parser, const QString& program) {
    QString text = parser.helpText();
    text.replace(QRegularExpression(QStringLiteral("^Usage: \\S*")), QStringLiteral("Usage: ") + program);
    return text;
}

} // namespace zolu
