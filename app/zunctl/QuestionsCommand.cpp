// zunctl questions --model CODE [--count N] [--seed S] [--decimal , | .]: a preview of the
// questions a model code makes, one JSON object per line.
#include <QLocale>
#include <QTextStream>
#include <iostream>
#include <string>

#include "Command.h"
#include "questions/ModelCode.h"
#include "questions/QuestionEngine.h"

namespace zun::ctl {
namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string jsonOrNull(const std::optional<std::string>& s) {
    return s ? jsonString(*s) : "null";
}

// The decimal separator of the system locale when it is "," or ".", else ",".
char defaultSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point == QStringLiteral(".") ? '.' : ',';
}

int usage() {
    QTextStream(stderr)
        << "usage: zunctl questions --model CODE [--count N] [--seed S] [--decimal , | .]\n";
    return 2;
}

int run(const QStringList& args) {
    using namespace questions;
    const QString model = option(args, QStringLiteral("--model"));
    if (model.isNull()) {
        return usage();
    }
    bool ok = true;
    const int count = option(args, QStringLiteral("--count"), QStringLiteral("10")).toInt(&ok);
    if (!ok || count < 0) {
        return usage();
    }
    std::optional<std::uint64_t> seed;
    const QString seedText = option(args, QStringLiteral("--seed"));
    if (!seedText.isNull()) {
        seed = seedText.toULongLong(&ok);
        if (!ok) {
            return usage();
        }
    }
    char separator = defaultSeparator();
    const QString decimal = option(args, QStringLiteral("--decimal"));
    if (!decimal.isNull()) {
        if (decimal != QStringLiteral(",") && decimal != QStringLiteral(".")) {
            return usage();
        }
        separator = decimal.at(0).toLatin1();
    }

    const ModelCode code = splitModelCode(model.toStdString());
    const PackageParameters params{code.packageCode, code.negativesFlag.value_or(""),
                                   code.rangeLimit.value_or(""), 0};
    SeededRandom rnd(seed);
    QuestionEngine engine(rnd, separator);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        if (const auto error = engine.next(params)) {
            std::cerr << error->text << "\n";
            ++failures;
            continue;
        }
        const QuestionState& s = engine.state();
        const QuestionDisplay& d = s.display;
        const std::optional<std::string> key = keyText(s, separator);
        const AutoAnswer automatic = autoAnswer(s, separator);
        std::cout << "{\"Label1\":" << jsonString(d.Label1)
                  << ",\"Label2\":" << jsonString(d.Label2)
                  << ",\"Label3\":" << jsonString(d.Label3)
                  << ",\"Label5\":" << jsonString(d.Label5)
                  << ",\"lbbelakang\":" << jsonString(d.lbbelakang)
                  << ",\"soal\":" << jsonString(s.soal) << ",\"question_kind\":" << s.questionKind
                  << ",\"number_kind\":" << s.numberKind << ",\"sub_type\":"
                  << (s.questionKind == kSimplification ? std::to_string(s.simplificationSubType)
                                                        : std::string("null"))
                  << ",\"key\":" << jsonOrNull(key) << ",\"auto_answer\":"
                  << jsonOrNull(automatic.result.outcome == MarkOutcome::Recorded
                                    ? std::optional<std::string>(automatic.text)
                                    : std::nullopt)
                  << "}\n";
    }
    std::cout.flush();
    return failures == 0 ? 0 : 1;
}

const Registrar reg(
    QStringLiteral("questions"),
    QStringLiteral("questions --model CODE [--count N] [--seed S] [--decimal , | .]"), run);

}  // namespace
}  // namespace zun::ctl
