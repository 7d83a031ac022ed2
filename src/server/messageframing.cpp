#include "server/messageframing.h"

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

Cut orderCut(const QString &text, Peer peer) {
    // The fields as the order parser reads them: three of the header, then items of five.
    int fieldNo = 0;
    int items = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fieldNo == 8) {
            fieldNo = 3;
            ++items;
        }
        if (text.at(i) != QLatin1Char(';')) continue;
        const QString field = text.mid(start, i - start);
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
    // Items followed by the seller alone and the two closing characters.
    if (items > 0 && fieldNo == 4 && text.size() - start == 2) return {Kind::Tentative};
    return {Kind::Partial};
}

Cut ticketCut(const QString &text, Peer peer) {
    constexpr int kFields = 16;
    int fields = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(';') || ++fields < kFields) continue;
        return wholeOrRest(text, i + 1, peer);
    }
    return {text.endsWith(QLatin1Char(';')) ? Kind::Tentative : Kind::Partial};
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
    if (text.size() <= 2)
        for (char letter : kValueLetters)
            if (c == QLatin1Char(letter)) return {Kind::Tentative};
    return {Kind::Whole, text.size()};
}

QStringList MessageFramer::add(const QString &chunk) {
    QStringList r;
    if (discarding_ > 0) {
        discarding_ += chunk.size();
        return r;
    }
    pending_ += chunk;
    while (!pending_.isEmpty()) {
        const Cut cut = first(pending_, peer_);
        if (cut.kind != Kind::Whole) break;
        if (cut.length > kMaxMessage) break;
        r.append(pending_.left(cut.length));
        pending_.remove(0, cut.length);
    }
    if (pending_.size() > kMaxMessage) {
        // Not kept: counted until the peer pauses, then reported once by expire().
        discarding_ = pending_.size();
        pending_.clear();
        pending_.squeeze();
    }
    return r;
}

MessageFramer::Expired MessageFramer::expire() {
    Expired e;
    if (discarding_ > 0) {
        e.refusedBytes = discarding_;
        discarding_ = 0;
        return e;
    }
    if (pending_.isEmpty()) return e;
    if (first(pending_, peer_).kind == Kind::Tentative)
        e.message = pending_;
    else
        e.dropped = pending_;
    pending_.clear();
    return e;
}

QString MessageFramer::clear() {
    discarding_ = 0;
    QString dropped;
    dropped.swap(pending_);
    return dropped;
}
