#include "engine/input/InputScript.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::input {
namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A quoted text with \" \\ \n \b escapes, or the rest of the line as it stands.
std::string ReadText(const std::string& rest, const std::string& where) {
    std::string r = Trim(rest);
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
        words >> when >> kind;
        if (kind.empty()) throw std::runtime_error(where + ": expected TIME EVENT ...");
        Step step;
        step.line = number;
        char* end = nullptr;
        if (when.back() == 'f') {
            long f = std::strtol(when.c_str(), &end, 10);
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
            if (name == "backspace") step.text = "\b";
            else if (name == "return" || name == "enter") step.text = "\n";
            else throw std::runtime_error(where + ": unknown key '" + name + "' (backspace, return)");
            script.mSteps.push_back(step);
        } else {
            throw std::runtime_error(where + ": unknown event '" + kind + "' (down, move, up, click, scroll, text, key, gyro)");
        }
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the input file " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

int InputScript::QueueDue(int frame, double time, int screenHeight) {
    int queued = 0;
    // Steps are taken in file order: a step waits for every step written before it.
    while (mNext < mSteps.size()) {
        const Step& s = mSteps[mNext];
        bool due = s.byFrame ? frame >= s.frame : time + 1e-9 >= s.time;
        if (!due) break;
        if (s.kind == Step::Kind::Text) {
            Input::QueueText(s.text);
        } else if (s.kind == Step::Kind::Scroll) {
            Input::QueueScroll(s.topLeftPosition);
        } else if (s.kind == Step::Kind::Gyro) {
            // Due at the start of the frame, so the whole frame reads the new attitude.
            Input::gyro().SetAttitude(Quaternion::Euler(s.euler));
        } else {
            Vector2 p{s.topLeftPosition.x, static_cast<float>(screenHeight) - s.topLeftPosition.y};
            Input::QueuePointer(s.action, p);
        }
        ++mNext;
        ++queued;
    }
    return queued;
}

}  // namespace engine::input
