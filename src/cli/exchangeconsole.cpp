// The command line's side of an exchange operation.
#include "cli/exchangeconsole.h"

#include "cli/codetreeprinter.h"
#include "model/nodeinfos.h"
#include "model/treenodetext.h"

#include <unistd.h>

#include <iostream>

namespace osmir::cli {

ExchangeConsole::ExchangeConsole(CommandContext& context, bool yes)
    : context_(context), yes_(yes),
      showProgress_(&context.err == &std::cerr && isatty(STDERR_FILENO) == 1) {
    callbacks_.Ask = [this](const TQuestion& question) { return Answer(question.Text); };
    callbacks_.Compare = [this](const TTreeComparison& comparison) {
        return ShowComparison(comparison);
    };
    if (showProgress_) {
        callbacks_.Progress = [this](int done, int total) { ShowProgress(done, total); };
    }
}

bool ExchangeConsole::Answer(const std::string& text) {
    if (!yes_ && !refused_) {
        refused_ = true;
        refusedText_ = text;
    }
    return yes_;
}

// The tree is the result; what it means for the command goes with the other reports. The
// window's explanation speaks of its buttons, so the new organisations get words of their own.
bool ExchangeConsole::ShowComparison(const TTreeComparison& comparison) {
    std::ostream& out = context_.out;
    out << "数据包中机构树\n";
    PrintCodeTree(out, comparison.PackageTree, [](const TNodeInfos& node) {
        return std::string(node.GetCode()) + ' ' + TreeNodeText(node, SearchCodeDisplay::Shown);
    });
    if (comparison.HasUnmergeable) {
        context_.err << comparison.Explanation() << '\n';
        return false;
    }
    context_.err << "The package holds organisations that the database lacks (【新增机构】).\n";
    if (!yes_) {
        context_.err << "Rerun with --yes to receive the package and create them under new "
                        "codes.\n";
        Answer({});
        return false;
    }
    context_.err << "They are created under new codes: check them against their siblings' "
                    "codes afterwards.\n";
    return true;
}

void ExchangeConsole::ShowProgress(int done, int total) {
    context_.err << '\r' << done << '/' << total << std::flush;
    progressShown_ = true;
}

void ExchangeConsole::EndProgressLine() {
    if (progressShown_) {
        context_.err << '\n';
        progressShown_ = false;
    }
}

int ExchangeConsole::Finish(const TExchangeResult& result) {
    EndProgressLine();
    if (!result.Message.empty()) {
        // A success's message is the result; any other goes with the reports.
        (result.Succeeded() ? context_.out : context_.err) << result.Message << '\n';
    }
    if (result.Status == TExchangeStatus::Failed && !result.Cause.empty()) {
        context_.err << result.Cause << '\n';
    }
    if (const std::string note = result.DroppedCharsNote(); !note.empty()) {
        context_.err << note << '\n';
    }
    if (refused_ && !result.Succeeded() && !refusedText_.empty()) {
        context_.err << refusedText_ << '\n' << "Not confirmed: rerun with --yes to answer Yes.\n";
    }
    return result.Succeeded() ? 0 : 1;
}

} // namespace osmir::cli
