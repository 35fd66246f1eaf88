#pragma once
// One dialog of the DCL library: a modal Qt dialog built from a resolved definition, with the
// state of its tiles (value, list, image, action, client data). Tiles are numbered across all
// dialogs, so that an action's packet can name its tile.

#include "FxDclReader.h"
#include "dlg_callback.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <vector>

class QWidget;

class FxDclDialog : public QDialog {
public:
    struct Tile {
        int number = 0;
        QString type;
        QString key;
        QMap<QString, QString> attributes;
        QWidget* widget = nullptr;
        QImage image;
        intptr_t action = 0;
        bool ansiAction = false;
        intptr_t clientData = 0;
    };

    FxDclDialog(int handle, const FxDclTile& definition, intptr_t defaultAction, bool ansi, QWidget* parent);

    int Handle() const { return m_handle; }
    Tile* FindTile(const QString& key);
    Tile* FindTileNumber(int number);

    // The tile's value as get_tile gives it, and set_tile.
    QString Value(const Tile& tile) const;
    bool SetValue(Tile& tile, const QString& value);
    QStringList List(const Tile& tile) const;
    void SetList(Tile& tile, const QStringList& items);
    bool SetMode(Tile& tile, int mode);
    QSize Dimensions(const Tile& tile) const;
    void SetImage(Tile& tile, const QImage& image);

    // Runs the dialog; its status. Focus goes to the initial tile, whose text is selected.
    int Run();
    bool IsRunning() const { return m_running; }

private:
    QWidget* Build(const FxDclTile& definition, QWidget* parent);
    void Triggered(int number, int reason);
    void Act(Tile& tile, int reason, intptr_t action, bool ansi);
    void ShowImage(Tile& tile);

    int m_handle;
    intptr_t m_defaultAction;
    bool m_ansi;
    bool m_running = false;
    std::vector<Tile> m_tiles;
    QString m_initialFocus;
};
