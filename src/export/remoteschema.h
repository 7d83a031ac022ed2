#pragma once
// The remote tables brought up to what the uploads send, before the first file goes: a mapped column
// the remote table lacks (caixa's `vale` on a database loaded before it existed) is added, and a text
// or whole-number column narrower than its local column is widened (LONGTEXT, BIGINT), so that every
// value the local database can hold is accepted. remote-schema.sql creates the tables so already; a
// database loaded from it needs no change, and the upload's account then needs no ALTER right.
#include <QString>
#include <QStringList>

class RemoteConnection;
struct RemoteSettings;

namespace RemoteSchema {
// The remote definition a local column's values need ("LONGTEXT", "BIGINT", "DECIMAL(19,4)" ...).
QString definitionFor(const QString &table, const QString &localColumn);

// The ALTER TABLE statements the remote tables of the map need, read from the open connection's
// database; tables the remote database does not have are left to the upload's own error. False with
// the reason on the connection when the remote columns cannot be read.
bool changesNeeded(RemoteConnection &remote, QStringList *statements);

// Runs the changes needed, if any. False with the reason on the connection when one is refused
// (for example an account without the ALTER right): nothing should be sent then.
bool prepare(RemoteConnection &remote);

// Opens the connection and prepares the remote tables before an upload sends anything. Empty when
// the upload may send; else what the operator is told (nothing has been sent).
QString openForUpload(RemoteConnection &remote, const RemoteSettings &settings);
}  // namespace RemoteSchema
