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

bool isNumber(const QString &field) {
    if (field.isEmpty()) return false;
    for (QChar c : field)
        if (!c.isDigit()) return false;
    return true;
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
        // The deck code: then the seller's field, the lunch flag and one more character.
        const qsizetype sellerEnd = text.indexOf(QLatin1Char(';'), start);
        if (sellerEnd >= 0) {
            if (text.size() >= sellerEnd + 3) return {Kind::Whole, sellerEnd + 3};
            return {Kind::Partial};
        }
        if (peer == Peer::TerminalDeckOnly) {
            if (text.size() - start == 2) return {Kind::Tentative};
            // The closing characters and then a whole word (no seller holds one of those).
            const QString rest = text.mid(start + 2);
            for (const QString &w : words(peer))
                if (rest.startsWith(w)) return {Kind::Whole, start + 2};
        }
        return {Kind::Partial};
    }
    if (fieldNo == 8) ++items;
    // Items followed by the seller alone and the two closing characters; a number there is the
    // next item's comanda with the start of its quantity.
    if (items > 0 && fieldNo == 4 && text.size() - start == 2 && !isNumber(field)) return {Kind::Tentative};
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
}  // namespace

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

QStringList MessageFramer::add(const QString &chunk) {
    QStringList r;
    if (discard_ != Discard::None) {
        discarded_ += chunk.size();
        return r;
    }
    pending_ += chunk;
    while (!pending_.isEmpty()) {
        const Cut cut = first(pending_, peer_);
        pendingKind_ = cut.kind;
        if (cut.kind != Kind::Whole || cut.length > kMaxMessage) break;
        r.append(pending_.left(cut.length));
        pending_.remove(0, cut.length);
    }
    if (pending_.size() > kMaxMessage) {
        // Not kept: counted until the line is quiet, then reported once by expire().
        discard_ = Discard::Refused;
        discarded_ = pending_.size();
        pending_.clear();
        pending_.squeeze();
    }
    return r;
}

int MessageFramer::waitMs() const {
    if (discard_ != Discard::None) return std::max(1, waits_.quietMs);
    if (pending_.isEmpty()) return 0;
    return std::max(1, pendingKind_ == Kind::Tentative ? waits_.ambiguousMs : waits_.cutMs);
}

MessageFramer::Expired MessageFramer::expire() {
    Expired e;
    if (discard_ != Discard::None) {
        (discard_ == Discard::Refused ? e.refusedBytes : e.discardedBytes) = discarded_;
        discard_ = Discard::None;
        discarded_ = 0;
        return e;
    }
    if (pending_.isEmpty()) return e;
    if (pendingKind_ == Kind::Tentative || pendingKind_ == Kind::Unfinished) {
        e.message = pending_;
    } else {
        // Whatever comes next may be its rest: not read until the line has been quiet.
        e.dropped = pending_;
        discard_ = Discard::AfterDrop;
    }
    pending_.clear();
    return e;
}

MessageFramer::Expired MessageFramer::clear() {
    Expired e;
    if (discard_ != Discard::None)
        (discard_ == Discard::Refused ? e.refusedBytes : e.discardedBytes) = discarded_;
    discard_ = Discard::None;
    discarded_ = 0;
    e.dropped.swap(pending_);
    return e;
}
