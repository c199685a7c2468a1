/*
 * Replays a text file of timed input into Input. Parse turns each line into steps and rejects a
 * bad line with its source and line number. QueueDue, called with the number and time of the frame
 * about to run, takes steps in file order from mNext until one is not due. A wait step holds back
 * everything after it until a log line or an object appears, then becomes the anchor from which
 * later times count. OnLog feeds the log waits, and a wait that times out stores a failure that
 * stops the script for good.
 */
#include "engine/input/InputScript.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine::input {

// Carries a match from OnLog, which sets seen, to WaitMet, which reads it. One lock covers both
// fields, so a line matched against one wait's text cannot be credited to the next wait.
struct InputScript::LogWatch {
    std::mutex lock;
    std::string text;  // empty: no log wait is next
    bool seen = false;
};

namespace {

double SteadySeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The longest text or path a wait may name: log lines and paths are short.
constexpr size_t MAX_WAIT_TEXT = 1000;

std::string Trim(const std::string& s) {
    // Counting \r as blank lets files with CRLF line ends parse like those with LF, which matters
    // because Load reads in binary mode.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A quoted text with \" \\ \n \b escapes, or the rest of the line as it stands.
std::string ReadText(const std::string& rest, const std::string& where) {
    std::string r = Trim(rest);
    // Unquoted text keeps its backslashes as they are; escapes, and blanks at either end, need the
    // quotes.
    if (r.empty() || r[0] != '"') return r;
    std::string out;
    size_t i = 1;
    for (; i < r.size() && r[i] != '"'; ++i) {
        if (r[i] == '\\' && i + 1 < r.size()) {
            char e = r[++i];
            out.push_back(e == 'n' ? '\n' : e == 'b' ? '\b' : e == 't' ? '\t' : e);
        } else {
            out.push_back(r[i]);
        }
    }
    if (i >= r.size()) throw std::runtime_error(where + ": the text has no closing quote");
    return out;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
    InputScript script;
    script.mSource = source;
    script.mWatch = std::make_shared<LogWatch>();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string where = source + ":" + std::to_string(number);
        std::string body = Trim(line);
        if (body.empty() || body[0] == '#') continue;
        std::istringstream words(body);
        std::string when, kind;
        words >> when;
        Step step;
        step.line = number;
        if (when == "wait") {
            // wait [S] log TEXT | wait [S] active PATH
            step.timeout = WAIT_SECONDS;
            words >> kind;
            char* end = nullptr;
            // The word is a timeout if strtod consumes all of it. In "wait 5 log ready" it reads 5
            // and the next word becomes the kind; in "wait log ready" it stops at the l, so the
            // default timeout stays and "log" is already the kind.
            double s = std::strtod(kind.c_str(), &end);
            if (!kind.empty() && !*end) {
                // Written as !(s > 0) so that NaN, which fails every comparison, is rejected too.
                if (!(s > 0) || s > 1e6) throw std::runtime_error(where + ": bad wait time '" + kind + "'");
                step.timeout = s;
                kind.clear();
                words >> kind;
            }
            if (kind != "log" && kind != "active")
                throw std::runtime_error(where + ": expected wait [SECONDS] log TEXT or wait [SECONDS] active PATH");
            std::string rest;
            std::getline(words, rest);
            step.kind = kind == "log" ? Step::Kind::WaitLog : Step::Kind::WaitActive;
            step.text = ReadText(rest, where);
            // An empty text must not get through: LogWatch takes it to mean that no log wait is
            // next, so the step could never be met.
            if (step.text.empty())
                throw std::runtime_error(where + ": wait " + kind + " needs " + (kind == "log" ? "a text" : "a path"));
            if (step.text.size() > MAX_WAIT_TEXT) throw std::runtime_error(where + ": the wait's text is too long");
            script.mSteps.push_back(step);
            continue;
        }
        words >> kind;
        if (kind.empty()) throw std::runtime_error(where + ": expected TIME EVENT ... or wait ...");
        char* end = nullptr;
        if (when.back() == 'f') {
            long f = std::strtol(when.c_str(), &end, 10);
            // The number must end exactly at the trailing f: "30f" stops at index 2 of 3
            // characters and passes, while "3xf" stops at index 1 and is refused.
            if (end != when.c_str() + when.size() - 1 || f < 0)
                throw std::runtime_error(where + ": bad frame number '" + when + "'");
            step.byFrame = true;
            step.frame = static_cast<int>(f);
        } else {
            double t = std::strtod(when.c_str(), &end);
            if (*end || t < 0) throw std::runtime_error(where + ": bad time '" + when + "'");
            step.time = t;
        }
        auto readPoint = [&]() {
            double x = 0, y = 0;
            if (!(words >> x >> y)) throw std::runtime_error(where + ": " + kind + " needs X Y");
            step.topLeftPosition = {static_cast<float>(x), static_cast<float>(y)};
        };
        if (kind == "down" || kind == "move" || kind == "up") {
            readPoint();
            step.action = kind == "down" ? PointerAction::Down : kind == "up" ? PointerAction::Up : PointerAction::Move;
            script.mSteps.push_back(step);
        } else if (kind == "click") {
            readPoint();
            // Both halves carry the same time, so one QueueDue call queues them together and the
            // frame sees the press and the release.
            step.action = PointerAction::Down;
            script.mSteps.push_back(step);
            step.action = PointerAction::Up;
            script.mSteps.push_back(step);
        } else if (kind == "scroll") {
            readPoint();
            step.kind = Step::Kind::Scroll;
            script.mSteps.push_back(step);
        } else if (kind == "gyro") {
            double x = 0, y = 0, z = 0;
            if (!(words >> x >> y >> z)) throw std::runtime_error(where + ": gyro needs X Y Z (degrees)");
            step.kind = Step::Kind::Gyro;
            step.euler = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
            script.mSteps.push_back(step);
        } else if (kind == "text") {
            std::string rest;
            std::getline(words, rest);
            step.kind = Step::Kind::Text;
            step.text = ReadText(rest, where);
            script.mSteps.push_back(step);
        } else if (kind == "key") {
            std::string name;
            words >> name;
            step.kind = Step::Kind::Text;
            // Backspace and return travel as characters because inputString reports them that way;
            // single letters go out as keys and add no text.
            if (name == "backspace")
                step.text = "\b";
            else if (name == "return" || name == "enter")
                step.text = "\n";
            else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
                step.kind = Step::Kind::Key, step.text = name;
            else
                throw std::runtime_error(where + ": unknown key '" + name + "' (backspace, return, a-z)");
            script.mSteps.push_back(step);
        } else if (kind == "end") {
            step.kind = Step::Kind::End;
            script.mSteps.push_back(step);
        } else {
            throw std::runtime_error(where + ": unknown event '" + kind +
                                     "' (down, move, up, click, scroll, text, key, gyro, end)");
        }
    }
    // Arms the first log wait now, so lines logged before the first QueueDue call already count.
    script.WatchNextWait();
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the input file " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

void InputScript::WatchNextWait() {
    // The log a wait hears starts where the wait before it ended, so a line written while the
    // steps between them are still queued counts.
    size_t i = mNext;
    while (i < mSteps.size() && mSteps[i].kind != Step::Kind::WaitLog && mSteps[i].kind != Step::Kind::WaitActive) ++i;
    std::lock_guard<std::mutex> guard(mWatch->lock);
    // The search stops at the nearest wait of either kind. If that is an active wait, the text is
    // left empty and OnLog ignores lines until it is met. Clearing seen keeps one wait's match
    // from also satisfying the next.
    mWatch->text = i < mSteps.size() && mSteps[i].kind == Step::Kind::WaitLog ? mSteps[i].text : std::string();
    mWatch->seen = false;
}

void InputScript::OnLog(const std::string& line) {
    if (!mWatch) return;
    std::lock_guard<std::mutex> guard(mWatch->lock);
    if (!mWatch->seen && !mWatch->text.empty() && line.find(mWatch->text) != std::string::npos) mWatch->seen = true;
}

bool InputScript::WaitMet(const Step& s) {
    // An object is looked up afresh on each call and must exist at that moment, whereas a log
    // match stays latched in seen.
    if (s.kind == Step::Kind::WaitActive) return GameObject::Find(s.text) != nullptr;
    std::lock_guard<std::mutex> guard(mWatch->lock);
    return mWatch->seen;
}

bool InputScript::EndsAt(int frame, double time) const {
    if (mEnded) return true;
    // Answers without consuming the step: mNext and mEnded are left for QueueDue to change. An End
    // behind an unfinished step does not count yet.
    if (!mFailure.empty() || mNext >= mSteps.size() || mSteps[mNext].kind != Step::Kind::End) return false;
    const Step& s = mSteps[mNext];
    // The frame test is strict so that the named frame still runs: with anchor 10 and "5f", frame
    // 15 is played and 16 ends. The 1e-9 absorbs rounding, as ten additions of 0.1 give slightly
    // less than 1.
    return s.byFrame ? frame > mAnchorFrame + s.frame : time + 1e-9 >= mAnchorTime + s.time;
}

std::string InputScript::Waiting() const {
    if (mNext >= mSteps.size()) return "";
    const Step& s = mSteps[mNext];
    if (s.kind == Step::Kind::WaitLog) return "the log text \"" + s.text + "\"";
    if (s.kind == Step::Kind::WaitActive) return "the object \"" + s.text + "\" to be active";
    return "";
}

// One call may pass several waits and queue many steps. The result counts queued input, gyro
// changes included, but not waits or the end.
int InputScript::QueueDue(int frame, double time, int screenHeight, double realNow) {
    int queued = 0;
    if (mEnded || !mFailure.empty()) return 0;
    // Steps are taken in file order: a step waits for every step written before it.
    while (mNext < mSteps.size()) {
        const Step& s = mSteps[mNext];
        if (s.kind == Step::Kind::WaitLog || s.kind == Step::Kind::WaitActive) {
            // A negative realNow asks for the steady clock. Timeouts run on this real time rather
            // than on the script's time, so they still expire if the latter stands still.
            if (realNow < 0) realNow = SteadySeconds();
            // The timeout starts when the wait becomes the next step, not when the script starts;
            // a negative mWaitSince means it is not running.
            if (mWaitSince < 0) mWaitSince = realNow;
            if (!WaitMet(s)) {
                // Checked after WaitMet, so a condition that comes true just as the time runs out
                // still passes.
                if (realNow - mWaitSince >= s.timeout) {
                    std::ostringstream what;
                    what << mSource << ":" << s.line << ": waited " << s.timeout << " s for " << Waiting()
                         << " in vain (frame " << frame - 1 << ")";
                    mFailure = what.str();
                }
                break;
            }
            // Met by what the frames before this one did.
            mAnchorFrame = frame - 1;
            mAnchorTime = time;
            mWaitSince = -1;
            ++mNext;
            // Has to follow the increment, or it would arm the wait just met again.
            WatchNextWait();
            continue;
        }
        // An end is due once the frames before its TIME have run; every other step at its TIME.
        bool due = s.kind == Step::Kind::End
                       ? (s.byFrame ? frame > mAnchorFrame + s.frame : time + 1e-9 >= mAnchorTime + s.time)
                       : (s.byFrame ? frame >= mAnchorFrame + s.frame : time + 1e-9 >= mAnchorTime + s.time);
        if (!due) break;
        if (s.kind == Step::Kind::End) {
            mEnded = true;
            // Moving past the end matters little to later calls, since mEnded makes them return at
            // once and steps written after it are never queued.
            ++mNext;
            break;
        }
        if (s.kind == Step::Kind::Text) {
            Input::QueueText(s.text);
        } else if (s.kind == Step::Kind::Key) {
            Input::QueueKey(s.text);
        } else if (s.kind == Step::Kind::Scroll) {
            // A scroll is a delta, not a place on the screen, so it skips the vertical flip that
            // pointer positions get.
            Input::QueueScroll(s.topLeftPosition);
        } else if (s.kind == Step::Kind::Gyro) {
            // Due at the start of the frame, so the whole frame reads the new attitude.
            Input::gyro().SetAttitude(Quaternion::Euler(s.euler));
        } else {
            // The script counts y from the top and Input from the bottom: at height 600, y 10
            // becomes 590. Converting here, not in Parse, uses the screen height of the moment.
            Vector2 p{s.topLeftPosition.x, static_cast<float>(screenHeight) - s.topLeftPosition.y};
            Input::QueuePointer(s.action, p);
        }
        ++mNext;
        ++queued;
    }
    return queued;
}

}  // namespace engine::input
