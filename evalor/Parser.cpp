/*
 * Turns the text of an assignment into an Ast by recursive descent, looking at one token at a
 * time. The run method drives it: advance cuts the next token from the text, the grammar methods
 * call each other by precedence, and add appends each finished node, so operands sit before the
 * operators that use them. A negative node index means failure and is passed up until run returns
 * nullopt. The recursion and the height of the tree are limited separately, both by kMaxDepth.
 */
#include "evalor/Parser.h"

#include <charconv>
#include <unordered_map>

#include "platform/text/Text.h"

namespace evalor {

// The parser uses this to decide how many arguments a call takes, and Program::emit to decide how
// many children to visit. A new operation with two operands must be listed here, or the default
// treats it as having one.
int arity(Op op) {
    switch (op) {
        case Op::Const:
        case Op::Var:
            return 0;
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
        case Op::Min:
        case Op::Max:
        case Op::Pow:
            return 2;
        default:
            return 1;
    }
}

namespace {

struct Function {
    std::string_view name;  // lower case
    Op op;
};

constexpr Function kFunctions[] = {
    {"abs", Op::Abs},     {"min", Op::Min},   {"max", Op::Max},     {"sqrt", Op::Sqrt},
    {"exp", Op::Exp},     {"ln", Op::Ln},     {"log10", Op::Log10}, {"pow", Op::Pow},
    {"floor", Op::Floor}, {"ceil", Op::Ceil}, {"round", Op::Round},
};

// Lies above 0x10FFFF, so it can't be mistaken for a decoded character.
constexpr char32_t kBad = 0xFFFFFFFF;

// Decodes one UTF-8 character at text[pos], advancing pos; kBad for a
// malformed, overlong or surrogate sequence.
char32_t decode(std::string_view text, std::size_t& pos) {
    // The caller makes sure pos is inside the text. This byte is consumed even when the sequence
    // turns out to be bad.
    const auto b0 = static_cast<unsigned char>(text[pos++]);
    if (b0 < 0x80)
        return b0;
    int extra;
    char32_t c;
    // The smallest character that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // and is refused as overlong.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        return kBad;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size())
            return kBad;
        const auto b = static_cast<unsigned char>(text[pos]);
        if ((b & 0xC0) != 0x80)
            return kBad;
        // Each continuation byte adds six bits: E6 B6 A8 starts with 6, becomes 0x1B6 and ends as
        // 0x6DA8.
        c = (c << 6) | (b & 0x3F);
        ++pos;
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kBad;
    return c;
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x3000;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Letters beyond ASCII: every character from U+00C0 up except the
// punctuation and symbol blocks that a Chinese text mixes with names.
bool isOtherLetter(char32_t c) {
    // Takes out the multiplication and division signs and the byte order mark. kBad would pass all
    // the tests here and count as a letter, so advance checks for it before it asks about names.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7 || c == 0xFEFF)
        return false;
    if ((c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F))
        return false;
    // The gaps between these ranges are deliberate in effect: full-width digits (U+FF10 to U+FF19)
    // and full-width letters stay name characters. Full-width digits never start a number, because
    // isDigit knows ASCII alone.
    if ((c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
        (c >= 0xFF5B && c <= 0xFF65))
        return false;
    return true;
}

bool isNameStart(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || isOtherLetter(c);
}

bool isNameChar(char32_t c) { return isNameStart(c) || isDigit(c); }

enum class Tok { Name, Number, Plus, Minus, Star, Slash, LParen, RParen, Comma, Assign, End, Bad };

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Good for one call, since the tree is moved out at the end. The first advance is needed
    // because tok_ starts as End.
    std::optional<Ast> run() {
        advance();
        if (tok_ != Tok::Name)
            return std::nullopt;
        // Registered before the right-hand side is read, which is what gives the target index 0.
        // In "x = x + 1" the later x finds the same entry.
        variable(tokText_);  // the target is variable 0
        advance();
        if (tok_ != Tok::Assign)
            return std::nullopt;
        advance();
        const int32_t root = expression();
        // Requiring End rejects leftovers, such as the second name in "x = a b".
        if (root < 0 || tok_ != Tok::End)
            return std::nullopt;
        ast_.root = root;
        return std::move(ast_);
    }

private:
    // Reads the next token into tok_/tokText_/tokValue_.
    void advance() {
        std::size_t pos = pos_;
        char32_t c = 0;
        for (;;) {
            if (pos >= text_.size()) {
                pos_ = pos;
                tok_ = Tok::End;
                return;
            }
            const std::size_t start = pos;
            c = decode(text_, pos);
            if (!isSpace(c)) {
                pos = start;
                break;
            }
        }
        const std::size_t start = pos;
        std::size_t after = pos;
        c = decode(text_, after);
        // Set in advance, so every early return below, including those inside number, leaves a Bad
        // token. No grammar rule accepts Bad, so the parse then fails.
        tok_ = Tok::Bad;
        if (c == kBad) {
            pos_ = after;
            return;
        }
        if (isNameStart(c)) {
            pos = after;
            while (pos < text_.size()) {
                std::size_t p = pos;
                const char32_t d = decode(text_, p);
                if (d == kBad)
                    return;  // malformed bytes inside a name
                if (!isNameChar(d))
                    break;
                pos = p;
            }
            tok_ = Tok::Name;
            // A view into the input, not a copy, so it stays usable after later tokens are read as
            // long as the input lives.
            tokText_ = text_.substr(start, pos - start);
            pos_ = pos;
            return;
        }
        if (isDigit(c) || c == '.') {
            // number reads from pos_, so it has to point at the first digit or dot, past the
            // spaces.
            pos_ = start;
            number();
            return;
        }
        pos_ = after;
        switch (c) {
            case '+':
                tok_ = Tok::Plus;
                break;
            case '-':
                tok_ = Tok::Minus;
                break;
            case '*':
                tok_ = Tok::Star;
                break;
            case '/':
                tok_ = Tok::Slash;
                break;
            case '(':
                tok_ = Tok::LParen;
                break;
            case ')':
                tok_ = Tok::RParen;
                break;
            case ',':
                tok_ = Tok::Comma;
                break;
            case '=':
                tok_ = Tok::Assign;
                break;
            default:
                break;
        }
    }

    // digits [. digits] [e [+-] digits], or . digits [...]; a name character
    // right after a number is an error ("2x").
    void number() {
        const std::size_t start = pos_;
        std::size_t pos = pos_;
        auto digits = [&] {
            const std::size_t from = pos;
            while (pos < text_.size() && isDigit(static_cast<unsigned char>(text_[pos])))
                ++pos;
            return pos - from;
        };
        // Digits on both sides of the dot are added up, so "5." and ".5" are numbers while "." is
        // not.
        std::size_t count = digits();
        if (pos < text_.size() && text_[pos] == '.') {
            ++pos;
            count += digits();
        }
        if (count == 0) {
            pos_ = pos;
            return;  // a lone "."
        }
        if (pos < text_.size() && (text_[pos] == 'e' || text_[pos] == 'E')) {
            ++pos;
            if (pos < text_.size() && (text_[pos] == '+' || text_[pos] == '-'))
                ++pos;
            // An exponent needs at least one digit: "2e" and "2e+" are errors, not the number 2
            // followed by a name.
            if (digits() == 0) {
                pos_ = pos;
                return;
            }
        }
        pos_ = pos;
        // Looks at the next character without consuming it. "1.2.3" stops after 1.2, sees another
        // dot and is refused.
        if (pos < text_.size()) {
            std::size_t p = pos;
            const char32_t next = decode(text_, p);
            if (next == kBad || isNameChar(next) || next == '.')
                return;
        }
        double value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos;
        const auto result = std::from_chars(first, last, value);
        // 1e999 fails here with a range error. The pointer check makes sure the conversion used
        // exactly the characters scanned above.
        if (result.ec != std::errc() || result.ptr != last)
            return;  // beyond a double's range
        tok_ = Tok::Number;
        tokValue_ = value;
    }

    // Returns the index of a name, adding it on first sight. The map's key is the asciiLower form,
    // so spellings with the same key share one variable, and varNames keeps the first spelling.
    // The size taken before the append is the index the new name gets.
    uint32_t variable(std::string_view name) {
        auto [it, added] =
            varIndex_.try_emplace(platform::text::asciiLower(name), static_cast<uint32_t>(ast_.varNames.size()));
        if (added)
            ast_.varNames.emplace_back(name);
        return it->second;
    }

    // Appends a node and returns its index, or -1 when the tree would get too high. A leaf has
    // depth 1 and a parent one more than its deeper child, so in a + b + c the first sum has depth
    // 2 and the second 3. Long chains without parentheses therefore count too, which matters
    // because Program::emit recurses down them.
    int32_t add(Node node) {
        int depth = 1;
        if (node.left >= 0)
            depth = std::max(depth, depths_[node.left] + 1);
        if (node.right >= 0)
            depth = std::max(depth, depths_[node.right] + 1);
        if (depth > kMaxDepth)
            return -1;
        ast_.nodes.push_back(node);
        depths_.push_back(depth);
        return static_cast<int32_t>(ast_.nodes.size() - 1);
    }

    // Counts the parser's own recursion, which parentheses and unary minus
    // drive without adding nodes.
    struct Nest {
        // The destructor undoes the count on every return path, including the one taken when
        // tooDeep is true.
        explicit Nest(int& level) : level_(level) { ++level_; }
        ~Nest() { --level_; }
        bool tooDeep() const { return level_ > kMaxDepth; }
        int& level_;
    };

    // expression := term (("+" | "-") term)*
    int32_t expression() {
        Nest nest(level_);
        if (nest.tooDeep())
            return -1;
        // Folding into left makes operators of equal rank group from the left: 10 - 4 - 3 becomes
        // (10 - 4) - 3, which is 3. If add fails, left is negative and the loop ends.
        int32_t left = term();
        while (left >= 0 && (tok_ == Tok::Plus || tok_ == Tok::Minus)) {
            const Op op = tok_ == Tok::Plus ? Op::Add : Op::Sub;
            advance();
            const int32_t right = term();
            if (right < 0)
                return -1;
            left = add({op, left, right});
        }
        return left;
    }

    // term := unary (("*" | "/") unary)*
    int32_t term() {
        // expression asks for whole terms, so in 1 + 2 * 3 the product is built here before the
        // sum.
        int32_t left = unary();
        while (left >= 0 && (tok_ == Tok::Star || tok_ == Tok::Slash)) {
            const Op op = tok_ == Tok::Star ? Op::Mul : Op::Div;
            advance();
            const int32_t right = unary();
            if (right < 0)
                return -1;
            left = add({op, left, right});
        }
        return left;
    }

    // unary := "-" unary | primary
    int32_t unary() {
        if (tok_ != Tok::Minus)
            return primary();
        // Counted before recursing, so a long run of minus signs ends in an error instead of using
        // up the call stack.
        Nest nest(level_);
        if (nest.tooDeep())
            return -1;
        advance();
        const int32_t operand = unary();
        return operand < 0 ? -1 : add({Op::Neg, operand});
    }

    // primary := number | name | name "(" arguments ")" | "(" expression ")"
    int32_t primary() {
        switch (tok_) {
            case Tok::Number: {
                Node node{Op::Const};
                node.value = tokValue_;
                advance();
                return add(node);
            }
            case Tok::LParen: {
                advance();
                const int32_t inner = expression();
                if (inner < 0 || tok_ != Tok::RParen)
                    return -1;
                advance();
                // Parentheses leave no node behind, so add can't see them and the limit in
                // expression has to stop deep ones.
                return inner;
            }
            case Tok::Name: {
                // Kept because the next advance may overwrite tokText_. A name without "(" after
                // it is a variable, even if it is also a function's name, such as min.
                const std::string_view name = tokText_;
                advance();
                if (tok_ == Tok::LParen)
                    return call(name);
                Node node{Op::Var};
                node.var = variable(name);
                return add(node);
            }
            default:
                return -1;
        }
    }

    int32_t call(std::string_view name) {
        const std::string lower = platform::text::asciiLower(name);
        const Function* function = nullptr;
        for (const Function& f : kFunctions) {
            if (f.name == lower)
                function = &f;
        }
        if (!function)
            return -1;
        advance();  // "("
        Node node{function->op};
        // expression stops at a comma or ")" because neither is an operator. An empty argument
        // list fails inside primary.
        node.left = expression();
        if (node.left < 0)
            return -1;
        if (arity(function->op) == 2) {
            if (tok_ != Tok::Comma)
                return -1;
            advance();
            node.right = expression();
            if (node.right < 0)
                return -1;
        }
        // Also catches surplus arguments: sqrt(1, 2) stands at the comma here, while min(1)
        // already failed for lack of one.
        if (tok_ != Tok::RParen)
            return -1;
        advance();
        return add(node);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    Tok tok_ = Tok::End;
    std::string_view tokText_;
    double tokValue_ = 0;
    int level_ = 0;
    Ast ast_;
    // Runs parallel to ast_.nodes: entry i is the height of the subtree at node i.
    std::vector<int> depths_;
    std::unordered_map<std::string, uint32_t> varIndex_;
};

}  // namespace

std::optional<Ast> parse(std::string_view utf8) { return Parser(utf8).run(); }

}  // namespace evalor
