// The dialog that asks for the details of a proxy server, or only for a user name and password.
#pragma once

#include "CFxDialog.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class CDaZedProxyDetail : public CFxDialog {
    Q_OBJECT
public:
    // Proxy types of the type list, in list order.
    enum Type { kNoProxy = 0, kSocks5 = 1, kHttp = 2, kHttpCaching = 3, kFtpCaching = 4 };

    // The fields carry the object names "type", "host", "port", "username" and "password".
    // credentialsOnly hides the host, port and type and asks for the user name and password alone.
    CDaZedProxyDetail(bool credentialsOnly, QWidget* parent);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setHost(const QString& host);
    void setPort(int port);
    void setUsername(const QString& username);
    // A type outside the list leaves the choice as it is.
    void setType(int type);

    QString getUsername() const;
    QString getPassword() const;
    QString getHost() const;
    int getPort() const;
    int getType() const;

private:
    QLabel* m_description;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QComboBox* m_type;
    QLineEdit* m_username;
    QLineEdit* m_password;
};
