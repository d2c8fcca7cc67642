#pragma once
// The connection dialog for database servers, reached from the File menu
// beside Open: a PostgreSQL server (server, port, database, user, password)
// or an ODBC data source (a DSN or a whole connection string, user,
// password). Its answer is the connection text the engine opens; the
// password rides in it to the engine once, which keeps it in memory only.
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QLabel;

namespace vlm::host {

struct ServerConnection {
  bool odbc = false;
  QString server, port, database, user, password;
};

// "postgresql://user:password@server:port/database" (each part percent-
// encoded, empty ones left out), or "odbc:" and the ODBC connection string.
QString connectionText(const ServerConnection& c);

class ServerConnectionDialog : public QDialog {
 public:
  explicit ServerConnectionDialog(QWidget* parent, const ServerConnection& last = {});
  ServerConnection connection() const;

 private:
  void kindChanged();
  QComboBox* kind_;
  QLabel* serverLabel_;
  QLineEdit *server_, *port_, *database_, *user_, *password_;
};

}  // namespace vlm::host
