/*
 * Turns schema text into the types and protocols of a Sproto. Lexer cuts the text into words and
 * one-character symbols, and Parser reads them top-down in a single pass, storing types and
 * protocols as their names appear. A type may be used before it is defined, so the names of field
 * and message types are queued and looked up once the whole text is read. After that the fields
 * are sorted by tag, and last come the array keys, which are indexes into the sorted fields. Text
 * that breaks a rule throws SprotoError with a line number.
 */
#include "engine/sproto/SchemaParser.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/sproto/SprotoError.h"

namespace engine::sproto {
namespace {

// 10^18 still fits in int64_t and 10^19 does not, which keeps the scale that ParseBody multiplies
// up within range.
constexpr int MAX_DECIMAL_PLACES = 18;

// An End token has no text, but it carries the line the text stopped on, so an error there still
// has a place. Numbers have no kind of their own: a tag arrives as a Word and Number checks its
// digits.
struct Token {
    enum Kind { Word, Symbol, End } kind = End;
    std::string text;
    int line = 0;
};

// The dot counts as part of a word, so ".Person" and "A.B" are one token each; IsName refuses it
// where a plain name is required. The cast is needed because isalnum is undefined for negative
// char values.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

bool IsName(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool IsBuiltin(std::string_view s) {
    return s == "integer" || s == "boolean" || s == "string" || s == "binary" || s == "double";
}

// Reads tokens on demand, with at most one token of lookahead. It only views the text, which
// therefore has to outlive it.
class Lexer {
public:
    explicit Lexer(std::string_view text) : mText(text) {}

    Token Next() {
        if (mPeeked) {
            Token t = std::move(*mPeeked);
            // Moving out of an optional leaves it engaged; without the reset the next call would
            // hand out the emptied token again.
            mPeeked.reset();
            return t;
        }
        SkipBlanks();
        Token t;
        // Taken after the blanks are skipped, so a token gets the line it stands on and not that
        // of the token before.
        t.line = mLine;
        if (mAt >= mText.size()) return t;
        const char c = mText[mAt];
        if (IsWordChar(c)) {
            const size_t start = mAt;
            while (mAt < mText.size() && IsWordChar(mText[mAt])) ++mAt;
            t.kind = Token::Word;
            t.text = std::string(mText.substr(start, mAt - start));
            return t;
        }
        if (std::string_view("{}:*()").find(c) != std::string_view::npos) {
            ++mAt;
            t.kind = Token::Symbol;
            t.text = std::string(1, c);
            return t;
        }
        throw SprotoError("schema line " + std::to_string(mLine) + ": unexpected character '" + std::string(1, c) + "'");
    }

    // The slot is empty when Next is called here, so Next reads on from the text. The reference
    // holds until the following Next, which empties the slot.
    const Token& Peek() {
        if (!mPeeked) mPeeked = Next();
        return *mPeeked;
    }

private:
    // A # comment is skipped up to its newline but not past it, so that the newline branch still
    // counts the line.
    void SkipBlanks() {
        while (mAt < mText.size()) {
            const char c = mText[mAt];
            if (c == '\n') {
                ++mLine;
                ++mAt;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++mAt;
            } else if (c == '#') {
                while (mAt < mText.size() && mText[mAt] != '\n') ++mAt;
            } else {
                return;
            }
        }
    }

    std::string_view mText;
    size_t mAt = 0;
    int mLine = 1;
    std::optional<Token> mPeeked;
};

// A field whose type is a name still to be looked up once every type is known.
struct PendingField {
    // Stays valid while further types are added, since each Type is held by a unique_ptr of its
    // own.
    Sproto::Type* owner;
    // A position and not a pointer, because the fields vector may reallocate while the rest of the
    // body is read. It is valid only until Run sorts the fields.
    size_t index;
    std::string typeName;
    std::optional<std::string> key;  // "(key)"; empty text for "()"
    int line;
};

// A request or response given by type name. The flag picks which of the protocol's two pointers
// Resolve fills in.
struct PendingMessage {
    Sproto::Protocol* protocol;
    bool request;
    std::string typeName;
    int line;
};

// Good for one Run: the queues are filled during parsing and not cleared afterwards.
class Parser {
public:
    explicit Parser(std::string_view text) : mLexer(text) {}

    void Run(std::vector<std::unique_ptr<Sproto::Type>>& types,
             std::map<std::string, const Sproto::Type*, std::less<>>& byName,
             std::vector<std::unique_ptr<Sproto::Protocol>>& protocols) {
        mTypes = &types;
        mByName = &byName;
        mProtocols = &protocols;
        while (true) {
            Token t = mLexer.Next();
            if (t.kind == Token::End) break;
            if (t.kind != Token::Word) Fail(t, "a type or a protocol expected");
            if (t.text[0] == '.')
                ParseType(t, "");
            else
                ParseProtocol(t);
        }
        // Has to come before the sort, because the queued fields are found by their position in
        // order of declaration.
        Resolve();
        for (auto& type : types)
            std::sort(type->fields.begin(), type->fields.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
        // Keys point at fields by index, so they are found after the sort.
        for (const PendingKey& k : mKeys) {
            // Resolve has checked that the key field exists, and field names are unique within a
            // type, so both searches succeed. If T declares id 1 before name 0, the sort moves id
            // from index 0 to index 1, and the key becomes 1.
            Sproto::Field& field = *std::find_if(k.owner->fields.begin(), k.owner->fields.end(),
                                                 [&](const Sproto::Field& f) { return f.name == k.fieldName; });
            const auto& sub = field.subtype->fields;
            field.key =
                int(std::find_if(sub.begin(), sub.end(), [&](const auto& f) { return f.name == k.keyName; }) - sub.begin());
        }
    }

private:
    // Keeps names instead of positions, since names survive the sort.
    struct PendingKey {
        Sproto::Type* owner;
        std::string fieldName;
        std::string keyName;
    };

    [[noreturn]] static void Fail(const Token& t, const std::string& what) {
        throw SprotoError("schema line " + std::to_string(t.line) + ": " + what +
                          (t.kind == Token::End ? " (end of text)" : " near \"" + t.text + "\""));
    }

    Token Expect(const char* symbol) {
        Token t = mLexer.Next();
        if (t.kind != Token::Symbol || t.text != symbol) Fail(t, std::string("'") + symbol + "' expected");
        return t;
    }

    Token ExpectWord(const char* what) {
        Token t = mLexer.Next();
        if (t.kind != Token::Word) Fail(t, std::string(what) + " expected");
        return t;
    }

    // The limit is tested after every digit, so a long run of digits fails before v can overflow.
    // With max 32766, "32767" gets as far as 3276 and fails on its last digit. Leading zeros are
    // accepted.
    static int64_t Number(const Token& t, int64_t max) {
        if (t.text.empty() || !std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            Fail(t, "a number expected");
        int64_t v = 0;
        for (char c : t.text) {
            v = v * 10 + (c - '0');
            if (v > max) Fail(t, "number larger than " + std::to_string(max));
        }
        return v;
    }

    // Nested types and inline protocol bodies share one map of full names. A type login with a
    // nested type request therefore clashes with an inline request of protocol login. The vector
    // owns the type; the map only points at it.
    Sproto::Type* NewType(const Token& at, const std::string& fullName) {
        if (mByName->count(fullName)) Fail(at, "type " + fullName + " is defined twice");
        mTypes->push_back(std::make_unique<Sproto::Type>());
        Sproto::Type* type = mTypes->back().get();
        type->name = fullName;
        (*mByName)[fullName] = type;
        return type;
    }

    // ".Name { ... }" with the name token already read.
    void ParseType(const Token& nameToken, const std::string& scope) {
        const std::string name = nameToken.text.substr(1);
        // ParseBody tests for builtins before it queues a lookup, so a field could not refer to a
        // type named "string" by that name.
        if (!IsName(name) || IsBuiltin(name)) Fail(nameToken, "bad type name");
        // ".Phone" inside Person becomes "Person.Phone"; Lookup relies on these dotted names to
        // walk outwards.
        const std::string fullName = scope.empty() ? name : scope + "." + name;
        Sproto::Type* type = NewType(nameToken, fullName);
        Expect("{");
        ParseBody(type);
    }

    // Fields and nested types up to the closing brace.
    void ParseBody(Sproto::Type* type) {
        // Both sets cover the fields of this one body. Nested types are checked in NewType, so a
        // field and a nested type may have the same name.
        std::set<int> tags;
        std::set<std::string> names;
        while (true) {
            Token t = mLexer.Next();
            if (t.kind == Token::Symbol && t.text == "}") return;
            if (t.kind != Token::Word) Fail(t, "a field or a type expected");
            if (t.text[0] == '.') {
                ParseType(t, type->name);
                continue;
            }
            if (!IsName(t.text)) Fail(t, "bad field name");
            Sproto::Field field;
            field.name = t.text;
            Token tag = ExpectWord("a tag");
            field.tag = int(Number(tag, Sproto::MAX_TAG));
            if (!names.insert(field.name).second) Fail(t, "field " + field.name + " is defined twice in " + type->name);
            // Tags are compared as numbers, so "1" and "01" count as the same tag.
            if (!tags.insert(field.tag).second) Fail(tag, "tag " + tag.text + " is used twice in " + type->name);
            Expect(":");
            Token typeToken = mLexer.Next();
            if (typeToken.kind == Token::Symbol && typeToken.text == "*") {
                field.array = true;
                typeToken = mLexer.Next();
            }
            if (typeToken.kind != Token::Word) Fail(typeToken, "a type name expected");
            std::optional<std::string> extra;
            // The parentheses are optional, so the next token is only peeked at: without them it
            // already belongs to the next field or closes the body.
            if (mLexer.Peek().kind == Token::Symbol && mLexer.Peek().text == "(") {
                mLexer.Next();
                // Empty text stands for "()", no value for missing parentheses. For an array of
                // structs the first means key/value pairs and the second a plain array.
                extra = std::string();
                if (mLexer.Peek().kind == Token::Word) extra = mLexer.Next().text;
                Expect(")");
            }
            const std::string& typeName = typeToken.text;
            if (typeName == "integer") {
                field.type = Sproto::FieldType::Integer;
                if (extra) {
                    if (extra->empty()) Fail(typeToken, "integer() needs a number of decimals");
                    // Wrapped in a token so that Number can check the digits and report the line
                    // of the field's type.
                    Token digits{Token::Word, *extra, typeToken.line};
                    field.decimals = int(Number(digits, MAX_DECIMAL_PLACES));
                    // integer(2) takes scale from 1 to 10 to 100; integer(0) leaves it at 1.
                    for (int i = 0; i < field.decimals; ++i) field.scale *= 10;
                }
            } else if (IsBuiltin(typeName)) {
                if (extra) Fail(typeToken, typeName + " takes no parentheses");
                field.type = typeName == "boolean"  ? Sproto::FieldType::Boolean
                             : typeName == "string" ? Sproto::FieldType::String
                             : typeName == "binary" ? Sproto::FieldType::Binary
                                                    : Sproto::FieldType::Double;
            } else {
                field.type = Sproto::FieldType::Struct;
                if (extra && !field.array) Fail(typeToken, "only an array of a type can have a key");
                // fields.size() is the position the field gets from the push_back below. The
                // lookup waits because the type may be defined further down, or be the very one
                // being read.
                mPending.push_back({type, type->fields.size(), typeName, extra, typeToken.line});
            }
            type->fields.push_back(std::move(field));
        }
    }

    void ParseProtocol(const Token& nameToken) {
        if (!IsName(nameToken.text)) Fail(nameToken, "bad protocol name");
        Token tag = ExpectWord("a protocol tag");
        auto protocol = std::make_unique<Sproto::Protocol>();
        protocol->name = nameToken.text;
        protocol->tag = Number(tag, Sproto::MAX_TAG);
        for (const auto& p : *mProtocols) {
            if (p->name == protocol->name) Fail(nameToken, "protocol " + p->name + " is defined twice");
            if (p->tag == protocol->tag) Fail(tag, "protocol tag " + tag.text + " is used twice");
        }
        Sproto::Protocol* proto = protocol.get();
        // Moving the unique_ptr does not move the Protocol, so proto stays valid for the body that
        // follows.
        mProtocols->push_back(std::move(protocol));
        Expect("{");
        bool seen[2] = {false, false};
        while (true) {
            Token t = mLexer.Next();
            if (t.kind == Token::Symbol && t.text == "}") return;
            if (t.kind != Token::Word || (t.text != "request" && t.text != "response"))
                Fail(t, "request or response expected");
            const bool request = t.text == "request";
            if (seen[request ? 0 : 1]) Fail(t, t.text + " is given twice");
            seen[request ? 0 : 1] = true;
            Token what = mLexer.Next();
            if (what.kind == Token::Symbol && what.text == "{") {
                // An inline body becomes an ordinary type, "login.request" for protocol login, and
                // can be referred to elsewhere by that full name.
                Sproto::Type* type = NewType(what, proto->name + (request ? ".request" : ".response"));
                ParseBody(type);
                (request ? proto->request : proto->response) = type;
            } else if (what.kind == Token::Word && what.text == "nil" && !request) {
                // The response type stays null, so this flag is what tells "response nil" from a
                // protocol that gives no response at all.
                proto->confirm = true;
            } else if (what.kind == Token::Word) {
                mMessages.push_back({proto, request, what.text, what.line});
            } else {
                Fail(what, "a type expected");
            }
        }
    }

    // The type `name` as seen from inside `scope`: the innermost enclosing definition wins.
    const Sproto::Type* Lookup(const std::string& scope, const std::string& name) const {
        // Drops the last part of the scope after each miss: for scope "A.B" and name "C" it tries
        // "A.B.C", "A.C" and then "C". An empty prefix means the bare name was the last candidate.
        std::string prefix = scope;
        while (true) {
            const std::string candidate = prefix.empty() ? name : prefix + "." + name;
            auto it = mByName->find(candidate);
            if (it != mByName->end()) return it->second;
            if (prefix.empty()) return nullptr;
            const size_t dot = prefix.rfind('.');
            prefix = dot == std::string::npos ? "" : prefix.substr(0, dot);
        }
    }

    // Runs when every type is registered and every body complete, so forward and circular
    // references resolve like any other.
    void Resolve() {
        for (const PendingField& p : mPending) {
            Sproto::Field& field = p.owner->fields[p.index];
            const Sproto::Type* sub = Lookup(p.owner->name, p.typeName);
            Token at{Token::Word, p.typeName, p.line};
            if (!sub) Fail(at, "undefined type " + p.typeName + " in " + p.owner->name + "." + field.name);
            field.subtype = sub;
            if (!p.key) continue;
            if (p.key->empty()) {
                if (sub->fields.size() != 2) Fail(at, "*" + p.typeName + "() needs a type of exactly two fields");
                field.pairs = true;
                continue;
            }
            // FieldByName scans in any order, which matters here: the fields are not sorted yet,
            // so FieldByTag could not be relied on.
            const Sproto::Field* key = sub->FieldByName(*p.key);
            if (!key) Fail(at, "no key field " + *p.key + " in " + sub->name);
            if (key->array || key->type == Sproto::FieldType::Struct || key->type == Sproto::FieldType::Double)
                Fail(at, "key " + *p.key + " must be an integer, a string or a boolean");
            mKeys.push_back({p.owner, field.name, *p.key});
        }
        for (const PendingMessage& m : mMessages) {
            // A protocol has no enclosing type, so the search starts at the top level and a nested
            // type must be given in full, as "A.B".
            const Sproto::Type* type = Lookup("", m.typeName);
            if (!type)
                Fail(Token{Token::Word, m.typeName, m.line},
                     "undefined type " + m.typeName + " in protocol " + m.protocol->name);
            (m.request ? m.protocol->request : m.protocol->response) = type;
        }
    }

    Lexer mLexer;
    std::vector<std::unique_ptr<Sproto::Type>>* mTypes = nullptr;
    std::map<std::string, const Sproto::Type*, std::less<>>* mByName = nullptr;
    std::vector<std::unique_ptr<Sproto::Protocol>>* mProtocols = nullptr;
    std::vector<PendingField> mPending;
    std::vector<PendingMessage> mMessages;
    std::vector<PendingKey> mKeys;
};

}  // namespace

std::shared_ptr<const Sproto> SchemaParser::Parse(std::string_view text) {
    // The private constructor is open to SchemaParser as a friend but not to make_unique. If Run
    // throws, the unique_ptr frees the partly filled schema, so a caller gets a complete one or
    // none.
    std::unique_ptr<Sproto> sproto(new Sproto());
    Parser(text).Run(sproto->mTypes, sproto->mTypeByName, sproto->mProtocols);
    return std::shared_ptr<const Sproto>(std::move(sproto));
}

}  // namespace engine::sproto
