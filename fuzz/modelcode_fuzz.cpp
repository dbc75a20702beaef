// Model codes come from a text file the administrator edits: the description, the letter
// decoding and a few question ticks must take any bytes.
// links: zun_questions
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "questions/AutoAnswer.h"
#include "questions/Generator.h"
#include "questions/Marking.h"
#include "questions/ModelCode.h"

namespace {

// Replays the input's bytes as draws, so the fuzzer steers the generator too.
class BytesRandom : public zun::questions::Random {
  public:
    explicit BytesRandom(std::string_view bytes) : bytes_(bytes) {}
    double next() override {
        if (bytes_.empty()) {
            return 0.5;
        }
        const auto b = static_cast<unsigned char>(bytes_[i_++ % bytes_.size()]);
        return b / 256.0;
    }

  private:
    std::string_view bytes_;
    size_t i_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zun::questions;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)konversiku(text);
    const ModelCode code = splitModelCode(text);
    (void)packageLetters(code.packageCode);
    BytesRandom rnd(text);
    const PackageParameters params{code.packageCode, code.negativesFlag.value_or(""),
                                   code.rangeLimit.value_or(""), 0};
    QuestionState state;
    for (int i = 0; i < 3; ++i) {
        state = questionTick(params, state, i % 2 ? ',' : '.', rnd).state;
        (void)autoAnswer(state, ',');
        (void)markTypedAnswer(state, code.minutes.value_or(""), ',');
    }
    return 0;
}
