/*
 * Runs a text script against the registered commands and turns the outcome into an exit code.
 * RunFile loads the text and RunText walks it line by line: split into words, look up the command,
 * check the word count, run it, and tally the result. A failing line is reported with its name and
 * number and the script goes on, so one run shows several failures.
 */
#include "platform/headless/ScriptRunner.h"

#include "platform/core/Commands.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <vector>

namespace ash {
namespace {

// Words separated by spaces; "double quotes" keep spaces, \" inside them is a quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    // For example, say "a b" # note gives the two words say and a b. On an unclosed quote it
    // returns false, and out holds the words finished so far.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        // Only a '#' at the start of a word opens a comment; a#b stays one word.
        if (line[i] == '#') break;
        std::string word;
        // Quotes count only at the start of a word. An empty pair yields an empty word, and text
        // right after the closing quote begins a new word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash makes the next character literal, whatever it is: \n gives the
                // letter n, not a line break.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

}  // namespace

int ScriptRunner::RunText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, passed = 0, failed = 0;
    bool expectNothing = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline keeps the '\r' of a CRLF ending, which would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A fresh context per line keeps one command's flags and failure text from reaching the
        // next.
        CommandContext ctx;
        std::string err;
        std::vector<std::string> words;
        if (!Tokenize(line, words, err)) {
            std::cout << name << ":" << lineNo << ": " << line << "\n  " << err << std::endl;
            ++failed;
            continue;
        }
        if (words.empty()) continue;
        ctx.command = words[0];
        ctx.args.assign(words.begin() + 1, words.end());
        const Command* command = Commands::Find(ctx.command);
        if (!command) {
            std::cout << name << ":" << lineNo << ": " << line << "\n  unknown command '" << ctx.command
                      << "'" << std::endl;
            ++failed;
            continue;
        }
        bool ok = false;
        // Both limits are inclusive and are checked before the command runs.
        if (ctx.args.size() < command->minArgs || ctx.args.size() > command->maxArgs) {
            std::cout << name << ":" << lineNo << ": " << line << "\n  " << ctx.args.size()
                      << (ctx.args.size() == 1 ? " word" : " words") << " after '" << ctx.command
                      << "'; usage: " << command->Usage() << std::endl;
            ++failed;
            continue;
        }
        try {
            // The command must return true and also leave ctx.passed set.
            ok = command->run(ctx) && ctx.passed;
        } catch (const std::exception& e) {
            // ok is still false here, so a throw counts as one failure and the script continues.
            ctx.Fail(std::string("the command threw: ") + e.what());
        }
        // Once any command that ran has set this, it holds for the rest of the script.
        expectNothing = expectNothing || ctx.expectNothing;
        // A command that succeeds without being an expectation adds to neither count.
        if (ctx.expectation && ok) ++passed;
        if (!ok) {
            ++failed;
            std::cout << name << ":" << lineNo << ": " << line << "\n  "
                      << (ctx.failure.empty() ? "failed" : ctx.failure) << std::endl;
        }
        // Stops reading further lines after a quit request; the tally so far still decides the
        // result.
        if (Engine::Get().quitRequested()) break;
    }
    std::cout << passed << " passed, " << failed << " failed" << std::endl;
    if (failed > 0) return 1;
    // A script that checks nothing cannot fail, so it proves nothing unless it says that is the point.
    if (passed == 0 && !expectNothing) {
        std::cout << name << ": the script checked nothing (say `expect-nothing` if that is intended)"
                  << std::endl;
        return 1;
    }
    return 0;
}

int ScriptRunner::RunFile(const std::string& path) {
    auto text = files::ReadAll(path);
    if (!text) {
        // Prints the same closing tally as a run, so an unreadable script also reads as one
        // failure.
        std::cout << path << ": cannot read the script\n0 passed, 1 failed" << std::endl;
        return 1;
    }
    return RunText(*text, path);
}

}  // namespace ash
