/*
 * Wraps a QSettings store so that each value is addressed by section and name under one fixed top
 * group. Every write is flushed to disk immediately. One program-wide instance is created lazily,
 * and a file path can replace it, while an empty path brings the native store back. Typed Ajuste
 * descriptors route through the same text and integer calls. The ajustes functions build
 * descriptors whose names depend on the revision number or on an index.
 */
#include "core/qvConfiguracion.h"

#include <QSettings>

#include "core/qvFunciones.h"

namespace qv {

namespace {

// Prefixes every key, so this program's values form their own subtree of the store.
const QString kGrupo = QStringLiteral("Galenia");

}  // namespace

// The native per-user location, keyed by organisation and application name.
TqvConfiguracion::TqvConfiguracion()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Brantek"),
                                            QStringLiteral("Formalia"))) {}

// An INI file at the given path, whatever the user's platform store is.
TqvConfiguracion::TqvConfiguracion(const QString& archivo)
    : settings_(std::make_unique<QSettings>(archivo, QSettings::IniFormat)) {}

TqvConfiguracion::~TqvConfiguracion() = default;

// Example: ("General", "TipDelDia") becomes kGrupo + "/General/TipDelDia".
QString TqvConfiguracion::clave(const QString& seccion, const QString& nombre) const {
  return kGrupo + QLatin1Char('/') + seccion + QLatin1Char('/') + nombre;
}

QString TqvConfiguracion::LeerTexto(const QString& seccion, const QString& nombre,
                                    const QString& defecto) const {
  const QVariant valor = settings_->value(clave(seccion, nombre));
  // Any stored value, even an empty string, beats the default; only an absent key yields it.
  return valor.isValid() ? valor.toString() : defecto;
}

int TqvConfiguracion::LeerEntero(const QString& seccion, const QString& nombre, int defecto) const {
  bool ok = false;
  // Read through text and trimmed, so a stored " 12 " gives 12 while "abc" or an absent key gives
  // the default.
  const int valor = settings_->value(clave(seccion, nombre)).toString().trimmed().toInt(&ok);
  return ok ? valor : defecto;
}

bool TqvConfiguracion::LeerLogico(const QString& seccion, const QString& nombre,
                                  bool defecto) const {
  // The boolean default travels as 1 or 0, and any non-zero stored number, such as "2", reads
  // true.
  return LeerEntero(seccion, nombre, defecto ? 1 : 0) != 0;
}

void TqvConfiguracion::EscribirTexto(const QString& seccion, const QString& nombre,
                                     const QString& valor) {
  settings_->setValue(clave(seccion, nombre), valor);
  // Syncing after every write makes the value visible to other instances at once, at the cost of a
  // disk write per call.
  settings_->sync();
}

void TqvConfiguracion::EscribirEntero(const QString& seccion, const QString& nombre, int valor) {
  settings_->setValue(clave(seccion, nombre), valor);
  settings_->sync();
}

void TqvConfiguracion::EscribirLogico(const QString& seccion, const QString& nombre, bool valor) {
  // Written as the text "1" or "0" so LeerEntero can read it back.
  EscribirTexto(seccion, nombre, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void TqvConfiguracion::EscribirFecha(const QString& seccion, const QString& nombre,
                                     const QDate& valor) {
  EscribirTexto(seccion, nombre, valor.toString(Qt::ISODate));
}

QStringList TqvConfiguracion::Nombres(const QString& seccion) const {
  // beginGroup and endGroup must stay paired, and childKeys lists only the direct keys, not
  // subgroups.
  settings_->beginGroup(kGrupo + QLatin1Char('/') + seccion);
  const QStringList nombres = settings_->childKeys();
  settings_->endGroup();
  return nombres;
}

void TqvConfiguracion::EliminarSeccion(const QString& seccion) {
  // Removes the section's whole subtree, including nested groups.
  settings_->remove(kGrupo + QLatin1Char('/') + seccion);
  settings_->sync();
}

namespace {

// Sole owner of the program's store; a null pointer means it is not created yet.
std::unique_ptr<TqvConfiguracion>& almacen() {
  static std::unique_ptr<TqvConfiguracion> configuracion;
  return configuracion;
}

}  // namespace

TqvConfiguracion& qvConfiguracion() {
  if (!almacen()) almacen() = std::make_unique<TqvConfiguracion>();
  return *almacen();
}

void qvUsarConfiguracion(const QString& archivo) {
  // Replacing the store destroys the previous one, so references obtained earlier from
  // qvConfiguracion must not be used afterwards.
  almacen() = archivo.isEmpty() ? nullptr : std::make_unique<TqvConfiguracion>(archivo);
}

namespace ajustes {

Ajuste<bool> PrimerUsoRevision() {
  // Example: revision 1 gives the name "PrimerUso1", so each revision starts unset and reads as
  // true.
  return {"General", QStringLiteral("PrimerUso") + QString::number(qvNumeroRevision()), true};
}

Ajuste<bool> NovedadesRevision() {
  return {"General", QStringLiteral("Novedades") + QString::number(qvNumeroRevision()), false};
}

Ajuste<QString> ComplementoNombre(int i) {
  // Example: i = 0 gives the name "0_Nombre" and the default caption "Complemento Nro. 1".
  return {"Complementos", QString::number(i) + QStringLiteral("_Nombre"),
          QStringLiteral("Complemento Nro. ") + QString::number(i + 1)};
}

Ajuste<QString> ComplementoRuta(int i) {
  return {"Complementos", QString::number(i) + QStringLiteral("_Ruta"), QString()};
}

}  // namespace ajustes

}  // namespace qv
