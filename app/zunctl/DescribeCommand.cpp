// zunctl describe CODE: the six description lines of a model code.
#include <QTextStream>
#include <iostream>

#include "Command.h"
#include "questions/ModelCode.h"

namespace zun::ctl {
namespace {

// Takes exactly one argument, the model code. It exits with 2 on wrong usage, 1 when konversiku
// reports an error and 0 after printing.
int run(const QStringList& args) {
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: zunctl describe CODE\n";
        return 2;
    }
    const questions::DescriptionResult r = questions::konversiku(args.at(0).toStdString());
    if (r.error) {
        std::cerr << r.error->text << "\n";
        return 1;
    }
    // Each text is printed under the caption with the same index in kCaptions, so there must never
    // be more texts than captions.
    for (size_t i = 0; i < r.description.texts.size(); ++i) {
        std::cout << questions::Description::kCaptions[i] << ": " << r.description.texts[i] << "\n";
    }
    return 0;
}

const Registrar reg(QStringLiteral("describe"), QStringLiteral("describe CODE"), run);

}  // namespace
}  // namespace zun::ctl
