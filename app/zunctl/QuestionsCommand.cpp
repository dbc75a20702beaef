// zunctl questions --model CODE [--count N] [--seed S] [--decimal , | .]: a preview of the
// questions a model code makes, one JSON object per line.
#include <QLocale>
#include <QTextStream>
#include <iostream>
#include <string>

#include "Command.h"
#include "questions/ModelCode.h"
#include "questions/Preview.h"
#include "questions/QuestionEngine.h"

namespace zun::ctl {
namespace {

// The decimal separator of the system locale when it is "," or ".", else ",".
char defaultSeparator() {
    // Any other system separator falls back to ",".
    const QString point = QLocale::system().decimalPoint();
    return point == QStringLiteral(".") ? '.' : ',';
}

// why: what was wrong, shown before the usage (empty when only the usage is needed).
int usage(const QString& why = {}) {
    QTextStream err(stderr);
    if (!why.isEmpty()) {
        err << "zunctl questions: " << why << "\n";
    }
    err << "usage: zunctl questions --model CODE [--count N] [--seed S] [--decimal , | .]\n";
    return 2;
}

int run(const QStringList& args) {
    using namespace questions;
    const QString model = option(args, QStringLiteral("--model"));
    // A model that was not given is a usage error with exit 2.
    if (model.isNull()) {
        return usage(QStringLiteral("--model is required"));
    }
    bool ok = true;
    const QString countText = option(args, QStringLiteral("--count"), QStringLiteral("10"));
    const int count = countText.toInt(&ok);
    // A count of 0 is allowed: nothing is printed and the exit status is 0.
    if (!ok || count < 0) {
        return usage(
            QStringLiteral("--count needs a whole number of 0 or more, not \"%1\"").arg(countText));
    }
    std::optional<std::uint64_t> seed;
    const QString seedText = option(args, QStringLiteral("--seed"));
    if (!seedText.isNull()) {
        seed = seedText.toULongLong(&ok);
        if (!ok) {
            return usage(QStringLiteral("--seed needs a whole number of 0 or more, not \"%1\"")
                             .arg(seedText));
        }
    }
    char separator = defaultSeparator();
    const QString decimal = option(args, QStringLiteral("--decimal"));
    if (!decimal.isNull()) {
        if (decimal != QStringLiteral(",") && decimal != QStringLiteral(".")) {
            return usage(QStringLiteral("--decimal is \",\" or \".\", not \"%1\"").arg(decimal));
        }
        // Both accepted values are one character, so the first character is the whole separator.
        separator = decimal.at(0).toLatin1();
    }

    const ModelCode code = splitModelCode(model.toStdString());
    // A missing negatives flag or range limit is passed as an empty string.
    const PackageParameters params{code.packageCode, code.negativesFlag.value_or(""),
                                   code.rangeLimit.value_or(""), 0};
    SeededRandom rnd(seed);
    QuestionEngine engine(rnd, separator);
    int failures = 0;
    // A failed question is written to stderr and counted, and the loop goes on. Any failure makes
    // the exit status 1.
    for (int i = 0; i < count; ++i) {
        if (const auto error = engine.next(params)) {
            std::cerr << error->text << "\n";
            ++failures;
            continue;
        }
        std::cout << previewJson(engine.state(), separator) << "\n";
    }
    // stdout is flushed before the status is returned, so no preview line is lost.
    std::cout.flush();
    return failures == 0 ? 0 : 1;
}

const Registrar reg(
    QStringLiteral("questions"),
    QStringLiteral("questions --model CODE [--count N] [--seed S] [--decimal , | .]"), run);

}  // namespace
}  // namespace zun::ctl
