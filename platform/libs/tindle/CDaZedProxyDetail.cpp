/*
 * Builds a form for proxy settings whose widgets hold all the state: the setters write into them
 * before the dialog runs and the getters read them back afterwards. Every field is created in both
 * modes, so the accessors work even for those that credentials-only mode keeps hidden.
 */
#include "CDaZedProxyDetail.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

CDaZedProxyDetail::CDaZedProxyDetail(bool credentialsOnly, QWidget* parent)
    : CFxDialog(FxBox::ProxyDetails, parent), m_description(new QLabel(this)), m_host(new QLineEdit(this)),
      m_port(new QSpinBox(this)), m_type(new QComboBox(this)), m_username(new QLineEdit(this)),
      m_password(new QLineEdit(this)) {
    setObjectName(QStringLiteral("CDaZedProxyDetail"));
    m_description->setWordWrap(true);
    // Port values are held to this range by the spin box: setPort(70000) shows 65535, and
    // setPort(-1) shows 0.
    m_port->setRange(0, 65535);
    // The order must match enum Type, since setType and getType pass the list index as the type;
    // index 3, for example, is kHttpCaching.
    m_type->addItems({tr("No proxy"), tr("SOCKS 5"), tr("HTTP"), tr("HTTP caching"), tr("FTP caching")});
    m_password->setEchoMode(QLineEdit::Password);
    m_type->setObjectName(QStringLiteral("type"));
    m_host->setObjectName(QStringLiteral("host"));
    m_port->setObjectName(QStringLiteral("port"));
    m_username->setObjectName(QStringLiteral("username"));
    m_password->setObjectName(QStringLiteral("password"));

    auto* form = new QFormLayout;
    if (!credentialsOnly) {
        form->addRow(tr("Type:"), m_type);
        form->addRow(tr("Host:"), m_host);
        form->addRow(tr("Port:"), m_port);
    } else {
        // These are children of the dialog but in no layout here; unless hidden they would appear
        // over the other fields at the dialog's top left corner.
        m_type->hide();
        m_host->hide();
        m_port->hide();
    }
    form->addRow(tr("User name:"), m_username);
    form->addRow(tr("Password:"), m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_description);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CDaZedProxyDetail::setTitle(const QString& title) {
    setWindowTitle(title);
}

void CDaZedProxyDetail::setDescription(const QString& description) {
    m_description->setText(description);
}

void CDaZedProxyDetail::setHost(const QString& host) {
    m_host->setText(host);
}

void CDaZedProxyDetail::setPort(int port) {
    m_port->setValue(port);
}

void CDaZedProxyDetail::setUsername(const QString& username) {
    m_username->setText(username);
}

void CDaZedProxyDetail::setType(int type) {
    // The check matters because a combo box takes an index of -1 as no selection, which getType
    // would then return.
    if (type >= 0 && type < m_type->count())
        m_type->setCurrentIndex(type);
}

QString CDaZedProxyDetail::getUsername() const {
    return m_username->text();
}

// The echo mode only masks the display; this returns the text as typed.
QString CDaZedProxyDetail::getPassword() const {
    return m_password->text();
}

QString CDaZedProxyDetail::getHost() const {
    return m_host->text();
}

int CDaZedProxyDetail::getPort() const {
    return m_port->value();
}

// The first entry, kNoProxy, is current from the start, so this gives 0 until a type is set or
// chosen.
int CDaZedProxyDetail::getType() const {
    return m_type->currentIndex();
}
