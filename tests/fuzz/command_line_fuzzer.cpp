// Any command line a stranger types, as arguments split at NUL bytes: it is read without a
// crash, and it asks for a run, help, the version, or is refused in one line and a pointer to the
// help.
#include "app/command_line.h"
#include "design/limits.h"
#include "fuzz/fuzz_check.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QCoreApplication::setApplicationName(QStringLiteral("morvane"));
    QStringList arguments{QStringLiteral("morvane")};
    std::size_t start = 0;
    for (std::size_t at = 0; at <= size; ++at)
        if (at == size || data[at] == 0) {
            arguments << QString::fromUtf8(reinterpret_cast<const char*>(data + start),
                                           static_cast<qsizetype>(at - start));
            start = at + 1;
        }
    const CommandLine command = CommandLine::parse(arguments);
    if (command.action == CommandLine::Action::Error) {
        FUZZ_CHECK(command.text.startsWith(QStringLiteral("morvane: ")));
        FUZZ_CHECK(command.text.count(QLatin1Char('\n')) == 2);
        FUZZ_CHECK(command.text.size() < 1000);
    }
    if (!command.renderPath.isEmpty())
        FUZZ_CHECK(command.passes >= 1 && command.passes <= largestPasses);
    if (!command.recordPath.isEmpty()) FUZZ_CHECK(command.seconds >= 0.1 && command.seconds <= 600);
    if (command.zoom) FUZZ_CHECK(*command.zoom >= 1 && *command.zoom <= 4);
    return 0;
}
