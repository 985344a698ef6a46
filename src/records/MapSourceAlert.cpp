/*
 * Builds the alert that edits the stored map tile server address. Its text field starts from the
 * stored value and copies every edit into a shared string. Save writes that string back through
 * storeTileServer and then calls the optional onSaved callback; Cancel has no handler.
 */
#include "records/MapSourceAlert.h"

#include <QLineEdit>

#include <memory>

#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/views/AlertController.h"

void MapSourceAlert::storeTileServer(const QString& address)
{
    const QString key = QString::fromLatin1(MapServiceAddresses::kTileServerKey);
    // A blank or whitespace-only entry removes the key instead of storing an empty address;
    // anything else is stored trimmed.
    if (address.trimmed().isEmpty())
        UserDefaults::standard().removeObject(key);
    else
        UserDefaults::standard().setString(address.trimmed(), key);
}

AlertController* MapSourceAlert::make(std::function<void()> onSaved)
{
    auto* alert = new AlertController(Localization::localizedString(QStringLiteral("map.source.title")),
                                      Localization::localizedString(QStringLiteral("map.source.message")),
                                      AlertController::Style::Alert);
    // The field's text as last edited: the action runs after the alert has left the screen.
    const QString key = QString::fromLatin1(MapServiceAddresses::kTileServerKey);
    // One string shared by both closures: it starts as the stored address, the field writes it and
    // the Save action reads it.
    auto typed = std::make_shared<QString>(UserDefaults::standard().stringForKey(key));
    alert->addAction({Localization::localizedString(QStringLiteral("Save")), AlertAction::Style::Default,
                      [typed, onSaved = std::move(onSaved)](const AlertAction&) {
                          storeTileServer(*typed);
                          if (onSaved)
                              onSaved();
                      }});
    alert->addAction({Localization::localizedString(QStringLiteral("Cancel")), AlertAction::Style::Cancel, {}});
    alert->addTextFieldWithConfigurationHandler([typed](QLineEdit* field) {
        field->setText(*typed);
        field->setPlaceholderText(QString::fromLatin1(MapServiceAddresses::kOpenStreetMapTiles));
        field->setClearButtonEnabled(true);
        // The connection's context is the field itself, so it ends when the field is destroyed.
        QObject::connect(field, &QLineEdit::textChanged, field, [typed, field] { *typed = field->text(); });
    });
    // The alert is created with new and returned to the caller; it is neither shown nor deleted
    // here.
    return alert;
}
