// The console dialogue. The order and the coefficients are read as strict words one character at
// a time (console/number_words.h), so an endless word takes no memory and a mistyped word is
// refused; an order above the limit is refused before any coefficient is asked for.
#include "console/dialogue.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "console/number_words.h"

namespace {

class Dialogue {
public:
    Dialogue(std::ostream& out, std::ostream& err, const DialogueSettings& settings)
        : out_(out), err_(err), settings_(settings)
    {}

    // A prompt is written without a flush: it goes out with the next flush of `err`, before a
    // message, before the result, or when the program's input is about to wait for the answer.
    void prompt(const std::string& text)
    {
        if (settings_.prompts) err_.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // A diagnostic line, on a line of its own after an open prompt.
    void message(const std::string& text)
    {
        write_whole(err_, (settings_.prompts ? "\npolyroots: " : "polyroots: ") + text + "\n");
    }

    int unreadable(const std::string& text)
    {
        message(text);
        return exit_unreadable_input;
    }

    int finish(const PolynomialResult& result, PolynomialResult* solved)
    {
        if (solved) *solved = result;
        std::string text;
        append_result(text, result, settings_.style);
        err_.flush();  // the prompts come before the result where both streams meet
        if (!write_whole(out_, text)) {
            message("cannot write the results to standard output");
            return exit_output_failed;
        }
        const std::string note = result_note(result);
        if (!note.empty()) message(note);
        return solve_exit_status(result);
    }

private:
    std::ostream& out_;
    std::ostream& err_;
    const DialogueSettings& settings_;
};

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err, const DialogueSettings& settings,
                 PolynomialResult* solved)
{
    Dialogue dialogue(out, err, settings);
    std::string shown;

    dialogue.prompt("Order of polynomial (order < 20): ");
    std::int32_t order = 0;
    switch (read_order_word(in, order, shown)) {
    case WordRead::input_ended: return dialogue.unreadable("cannot read the order: the input ended before it");
    case WordRead::malformed: return dialogue.unreadable(malformed_order_message(shown));
    case WordRead::read: break;
    }
    if (order > max_order) return dialogue.finish(solve_coefficients(nullptr, order), solved);

    dialogue.prompt("Enter coefficients (high to low order)\n");
    BcdReal coefficients[max_order + 1];
    for (std::int32_t i = 0; i <= order; ++i) {
        dialogue.prompt("c[" + std::to_string(i) + "] = ");
        switch (read_coefficient_word(in, coefficients[i], shown)) {
        case WordRead::input_ended:
            return dialogue.unreadable("cannot read coefficient c[" + std::to_string(i) +
                                       "]: the input ended before it");
        case WordRead::malformed: return dialogue.unreadable(malformed_coefficient_message(i, shown));
        case WordRead::read: break;
        }
    }
    return dialogue.finish(solve_coefficients(coefficients, order, settings.style.refine), solved);
}
