#include "server/messageframing.h"

#include <algorithm>
#include <array>

#include "server/orderrequest.h"

namespace {
using Cut = MessageFramer::Cut;
using Kind = MessageFramer::Kind;
using Peer = MessageFramer::Peer;

// The whole-word requests, the longer of two that share a start first.
const QStringList &terminalWords() {
    static const QStringList w{"conecta", "comandas2", "comandas", "locais", "produtos", "clientes", "oi"};
    return w;
}
// Words that a value follows up to the end of the read.
const QStringList &valueWords() {
    static const QStringList w{"tenho", "opcao"};
    return w;
}
// One-letter requests whose value follows their separator.
constexpr std::array<char, 7> kValueLetters{'C', 'X', 'F', 'B', 'S', 'V', 'm'};
// Every letter that begins a request.
const QString kRequestLetters = QStringLiteral("PTCXFBSVA&zm");

const QStringList &words(Peer peer) {
    static const QStringList display{"pedidos"};
    return peer == Peer::KitchenDisplay ? display : terminalWords();
}

bool isProperPrefixOfWord(const QString &text, Peer peer) {
    for (const QString &w : words(peer))
        if (w.size() > text.size() && w.startsWith(text)) return true;
    if (peer != Peer::KitchenDisplay)
        for (const QString &w : valueWords())
            if (w.size() > text.size() && w.startsWith(text)) return true;
    return false;
}

// Whether text begins like a message of its own.
bool beginsAMessage(const QString &text, Peer peer) {
    if (text.isEmpty()) return false;
    for (const QString &w : words(peer))
        if (text.startsWith(w)) return true;
    if (isProperPrefixOfWord(text, peer)) return true;
    if (peer == Peer::KitchenDisplay) return false;
    for (const QString &w : valueWords())
        if (text.startsWith(w)) return true;
    return kRequestLetters.contains(text.at(0));
}

// A whole message of `length`; the rest of the read joins it unless it begins a message itself.
Cut wholeOrRest(const QString &text, qsizetype length, Peer peer) {
    if (length >= text.size() || beginsAMessage(text.mid(length), peer)) return {Kind::Whole, length};
    return {Kind::Whole, text.size()};
}

bool wholeMessageBegins(const QString &text, Peer peer);

// The closing characters of an order that may stand right after its deck code: the lunch flag and
// "x". Any two other characters there are the start of the seller's field.
bool isLunchFlagAndX(const QString &closing) {
    return closing.size() == 2 && closing.at(0) >= QLatin1Char('0') && closing.at(0) <= QLatin1Char('9') &&
           closing.at(1) == QLatin1Char('x');
}

Cut orderCut(const QString &text, Peer peer) {
    // The fields as the order parser reads them: three of the header, then items of five.
    int fieldNo = 0;
    int items = 0;
    qsizetype start = 0;
    QString field;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fieldNo == 8) {
            fieldNo = 3;
            ++items;
        }
        if (text.at(i) != QLatin1Char(';')) continue;
        field = text.mid(start, i - start);
        start = i + 1;
        ++fieldNo;
        if (fieldNo != 4 || !OrderRequest::deckCodes().contains(field)) continue;
        // The deck code: then the seller's field, the lunch flag and one more character; on
        // terminal 4 the closing characters may follow the code at once.
        if (peer == Peer::TerminalDeckOnly && isLunchFlagAndX(text.mid(start, 2))) {
            if (text.size() - start == 2) return {Kind::Tentative};
            // The closing characters and then a whole message (no seller holds "0x" and one).
            if (wholeMessageBegins(text.mid(start + 2), peer)) return {Kind::Whole, start + 2};
        }
        const qsizetype sellerEnd = text.indexOf(QLatin1Char(';'), start);
        if (sellerEnd >= 0 && text.size() >= sellerEnd + 3) return {Kind::Whole, sellerEnd + 3};
        return {Kind::Partial};
    }
    if (fieldNo == 8) ++items;
    // Items followed by the seller alone and the two closing characters; a number there is the
    // next item's comanda with the start of its quantity.
    if (items > 0 && fieldNo == 4 && text.size() - start == 2 && !OrderRequest::isWholeQuantity(field))
        return {Kind::Tentative};
    return {Kind::Partial};
}

Cut ticketCut(const QString &text, Peer peer) {
    constexpr int kFields = 16;
    int fields = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(';') || ++fields < kFields) continue;
        return wholeOrRest(text, i + 1, peer);
    }
    return {text.endsWith(QLatin1Char(';')) ? Kind::Unfinished : Kind::Partial};
}

// Whether a whole order, ticket or word begins text (a word standing alone or followed by another
// message).
bool wholeMessageBegins(const QString &text, Peer peer) {
    if (text.isEmpty()) return false;
    const QChar c = text.at(0);
    if (c == QLatin1Char('P') || c == QLatin1Char('T'))
        return MessageFramer::first(text, peer).kind == Kind::Whole;
    for (const QString &w : words(peer))
        if (text.startsWith(w)) return text.size() == w.size() || beginsAMessage(text.mid(w.size()), peer);
    return false;
}

// A one-letter request: its value, if it takes one, runs to the end of the read or to where a
// whole message begins. Only the value's natural length is searched.
Cut letterCut(const QString &text, Peer peer) {
    const QChar c = text.at(0);
    bool takesValue = false;
    for (char letter : kValueLetters) takesValue = takesValue || c == QLatin1Char(letter);
    if (takesValue && text.size() <= 2) return {Kind::Unfinished};
    const qsizetype from = takesValue ? 2 : 1;
    const qsizetype to = std::min(text.size(), from + OrderRequest::kFieldMax + 1);
    static const QString starts = QStringLiteral("PTclpo");
    for (qsizetype i = from; i < to; ++i)
        if (starts.contains(text.at(i)) && wholeMessageBegins(text.mid(i), peer)) return {Kind::Whole, i};
    return {Kind::Whole, text.size()};
}

// Whether the items of an order cut short can still be sound: every quantity read a whole number
// (the one under way digits so far), every product read not empty. What follows the deck code is
// the seller's.
bool orderCouldBeSound(const QString &text) {
    int fieldNo = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fieldNo == 8) fieldNo = 3;
        if (text.at(i) != QLatin1Char(';')) continue;
        const QString field = text.mid(start, i - start);
        start = i + 1;
        ++fieldNo;
        if (fieldNo == 4 && OrderRequest::deckCodes().contains(field)) return true;
        if (fieldNo == 5 && !OrderRequest::isWholeQuantity(field)) return false;
        if (fieldNo == 6 && field.trimmed().isEmpty()) return false;
    }
    const bool quantityUnderWay = fieldNo == 4;
    return !quantityUnderWay || start == text.size() || OrderRequest::isWholeQuantity(text.mid(start));
}

// Whether text is a word or the start of one.
bool wordOrItsStart(const QString &text, Peer peer) {
    const auto matches = [&](const QString &w) { return text.startsWith(w) || w.startsWith(text); };
    if (std::any_of(words(peer).cbegin(), words(peer).cend(), matches)) return true;
    return peer != Peer::KitchenDisplay && std::any_of(valueWords().cbegin(), valueWords().cend(), matches);
}

bool isOrder(const QString &message, Peer peer) {
    return peer != Peer::KitchenDisplay && message.startsWith(QLatin1Char('P'));
}

bool soundOrder(const QString &message) {
    return OrderRequest::unsoundItem(OrderRequest::parse(message)).isEmpty();
}

// Whether text begins with a whole, sound order of its own ("P;" and the rest). Only an item
// field that is exactly "P" would begin a tail so.
bool beginsWholeOrder(const QString &text, Peer peer) {
    if (!isOrder(text, peer) || !text.startsWith(QStringLiteral("P;"))) return false;
    const Cut cut = MessageFramer::first(text, peer);
    return cut.kind == Kind::Whole && soundOrder(text.left(cut.length));
}
}  // namespace

bool MessageFramer::soundWhenJoined(const QString &joined) const {
    // A word misspelt: what waited began a word, and the joined text is none.
    if (isProperPrefixOfWord(pending_, peer_) && !wordOrItsStart(joined, peer_)) return false;
    if (!isOrder(joined, peer_)) return true;
    const Cut cut = first(joined, peer_);
    if (cut.kind == Kind::Whole) return soundOrder(joined.left(cut.length));
    return cut.kind != Kind::Partial || orderCouldBeSound(joined);
}

MessageFramer::Cut MessageFramer::first(const QString &text, Peer peer) {
    if (text.isEmpty()) return {Kind::Partial};
    for (const QString &w : words(peer))
        if (text.startsWith(w)) return wholeOrRest(text, w.size(), peer);
    if (isProperPrefixOfWord(text, peer)) return {Kind::Partial};
    if (peer == Peer::KitchenDisplay) return {Kind::Whole, text.size()};
    const QChar c = text.at(0);
    if (c == QLatin1Char('P')) return orderCut(text, peer);
    if (c == QLatin1Char('T')) return ticketCut(text, peer);
    if (kRequestLetters.contains(c)) return letterCut(text, peer);
    return {Kind::Whole, text.size()};
}

MessageFramer::Taken MessageFramer::add(const QString &chunk) {
    Taken t;
    if (closing_) return t;
    if (refusing_) {
        refused_ += chunk.size();
        return t;
    }
    if (pending_.isEmpty()) {
        pending_ = chunk;
    } else if (!beginsWholeOrder(chunk, peer_) && !words(peer_).contains(chunk) &&
               soundWhenJoined(pending_ + chunk)) {
        // The rest, or more of it. A read that is a word alone (the terminal's "oi" above all) is
        // none: else a keep-alive behind a cut order would wait in one of its fields, unanswered.
        pending_ += chunk;
    } else {
        // The read is no rest of what waited: a form that may stand as it is stands, as after its
        // wait; anything else is dropped, and without a whole message in the read nothing tells
        // where the next one begins.
        if (pendingKind_ == Kind::Tentative || pendingKind_ == Kind::Unfinished)
            t.messages.append(pending_);
        else
            t.dropped = pending_;
        pending_ = chunk;
        if (!t.dropped.isEmpty() && first(chunk, peer_).kind != Kind::Whole) {
            pending_.clear();
            closing_ = t.close = true;
            return t;
        }
    }
    while (!pending_.isEmpty()) {
        const Cut cut = first(pending_, peer_);
        pendingKind_ = cut.kind;
        if (cut.kind != Kind::Whole || cut.length > kMaxMessage) break;
        t.messages.append(pending_.left(cut.length));
        pending_.remove(0, cut.length);
    }
    if (pending_.size() > kMaxMessage) {
        // Not kept: counted until the line is quiet, then reported once by expire().
        refusing_ = true;
        refused_ = pending_.size();
        pending_.clear();
        pending_.squeeze();
    }
    return t;
}

int MessageFramer::waitMs() const {
    if (closing_) return 0;
    if (refusing_) return std::max(1, waits_.quietMs);
    if (pending_.isEmpty()) return 0;
    return std::max(1, pendingKind_ == Kind::Tentative ? waits_.ambiguousMs : waits_.cutMs);
}

MessageFramer::Expired MessageFramer::expire() {
    Expired e;
    if (closing_) return e;
    if (refusing_) {
        e.refusedBytes = refused_;
        refusing_ = false;
        refused_ = 0;
        closing_ = e.close = true;
        return e;
    }
    if (pending_.isEmpty()) return e;
    if (pendingKind_ == Kind::Tentative || pendingKind_ == Kind::Unfinished) {
        e.message = pending_;
    } else {
        // Whatever comes next may be its rest, and a rest may look like a request of its own.
        e.dropped = pending_;
        closing_ = e.close = true;
    }
    pending_.clear();
    return e;
}

MessageFramer::Expired MessageFramer::clear() {
    Expired e;
    if (refusing_) e.refusedBytes = refused_;
    refusing_ = closing_ = false;
    refused_ = 0;
    pendingKind_ = Kind::Partial;
    e.dropped.swap(pending_);
    return e;
}
