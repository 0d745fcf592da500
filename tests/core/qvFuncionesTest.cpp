/*
 * Unit tests for the core helpers: titles and extension, case-insensitive search, literal
 * replacement, null handling, time stamps, schema names and their validation, disk-space text,
 * machine name, presentation year and the web-site shortcut. Several helpers also write to the
 * in-memory log, and the tests read that back with qvUltimaLineaLog. Tests that change
 * process-wide state, such as the default locale, the year source or the desktop opener, put it
 * back before they end so later tests see the defaults.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/qvCarpetas.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvLog.h"
#include "core/qvShell.h"
#include "tests/core/Prueba.h"

namespace {

TEST(Funciones, TitulosYVersion) {
  EXPECT_EQ(qv::qvVersionModelo(), "32");
  EXPECT_EQ(qv::qvRevision(), "Revisión 1");
  EXPECT_EQ(qv::qvTituloSistema(), "Formalia - Galenia");
  // The full title is the system title followed by the revision in parentheses, and the extension
  // ends with the model number that qvVersionModelo gives.
  EXPECT_EQ(qv::qvTituloCompleto(), "Formalia - Galenia (Revisión 1)");
  EXPECT_EQ(qv::qvExtensionPresentacion(), "fg32");
}

TEST(Funciones, UltimaPosicionSinDistinguirMayusculas) {
  struct Caso {
    const char* parte;
    const char* texto;
    int posicion;
  };
  // Positions are 1-based and 0 means not found: in USR_32_Clinica the last _ is the 7th
  // character, B matches the lowercase b at 4, and an empty part gives 0.
  const Caso casos[] = {{"_", "USR_32_Clinica", 7},
                        {"x", "abc", 0},
                        {"_", "a__b", 3},
                        {"B", "abcb", 4},
                        {"", "abc", 0}};
  for (const auto& c : casos)
    EXPECT_EQ(qv::qvUltimaPosicion(c.parte, c.texto), c.posicion) << c.parte << " en " << c.texto;
}

TEST(Funciones, ReemplazarSinVolverARecorrerLoInsertado) {
  struct Caso {
    const char* texto;
    const char* anterior;
    const char* nuevo;
    const char* resultado;
  };
  // Matching is case-sensitive and each match is replaced once: aaa with a to aa gives six a,
  // because inserted text is not searched again; an empty search text leaves the input unchanged.
  const Caso casos[] = {{"NexusDB: NexusDB", "NexusDB", "VELD", "VELD: VELD"},
                        {"aaa", "a", "aa", "aaaaaa"},
                        {"nexusdb", "NexusDB", "VELD", "nexusdb"},
                        {"abc", "", "x", "abc"}};
  for (const auto& c : casos)
    EXPECT_EQ(qv::qvReemplazar(c.texto, c.anterior, c.nuevo), c.resultado) << c.texto;
}

TEST(Funciones, NuloCero) {
  // An invalid QVariant and a null int both map to 0; a value that is not null passes through
  // whatever its type.
  EXPECT_EQ(qv::qvNuloCero(QVariant()), QVariant(0));
  EXPECT_EQ(qv::qvNuloCero(QVariant(QMetaType::fromType<int>())), QVariant(0));
  EXPECT_EQ(qv::qvNuloCero(QVariant(12.5)), QVariant(12.5));
  EXPECT_EQ(qv::qvNuloCero(QVariant("x")), QVariant("x"));
}

TEST(Funciones, MarcaTiempoEnOchoDigitosHexadecimales) {
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(qv::qvMarcaTiempo()).hasMatch());
}

TEST(Esquemas, NombresTemporalesDistintosEnElMismoInstante) {
  const QRegularExpression forma("^TMP_32_[0-9A-F]{8}$");
  const QRegularExpression formaFD("^TMP_0_[0-9A-F]{8}$");
  // 200 names requested back to back, likely within one clock tick, must all differ; the set size
  // counts the distinct ones.
  QSet<QString> nombres;
  for (int i = 0; i < 200; ++i) {
    const QString nombre = qv::qvNombreEsquemaTemporal();
    EXPECT_TRUE(forma.match(nombre).hasMatch()) << nombre.toStdString();
    nombres.insert(nombre);
  }
  EXPECT_EQ(nombres.size(), 200);
  // The FD variant puts model 0 where the other puts 32, and it logs the name it generated.
  const QString fd = qv::qvNombreEsquemaTemporalFD();
  EXPECT_TRUE(formaFD.match(fd).hasMatch());
  EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith("] Se ha generado el esquema temporal " + fd + "."));
}

TEST(Esquemas, TipoModeloYNombreVisible) {
  struct Caso {
    const char* nombre;
    bool temporal;
    bool sistema;
    int modelo;
    const char* visible;
  };
  // The prefix is matched without regard to case, as tmp_32 shows; the number after the first
  // underscore is the model, and the visible name is what follows the last underscore, which for a
  // system schema is the number itself.
  const Caso casos[] = {{"USR_32_Clinica", false, false, 32, "Clinica"},
                        {"TMP_0_0012AB34", true, false, 0, "0012AB34"},
                        {"tmp_32_ABCDEF01", true, false, 32, "ABCDEF01"},
                        {"SIS_32", false, true, 32, "32"},
                        {"SIS_1", false, true, 1, "1"}};
  for (const auto& c : casos) {
    EXPECT_EQ(qv::qvEsEsquemaTemporal(c.nombre), c.temporal) << c.nombre;
    EXPECT_EQ(qv::qvEsEsquemaSistema(c.nombre), c.sistema) << c.nombre;
    EXPECT_EQ(qv::qvModeloEsquema(c.nombre), c.modelo) << c.nombre;
    EXPECT_EQ(qv::qvNombreVisibleEsquema(c.nombre), c.visible) << c.nombre;
  }
  // A model field that is not a number raises qv::Exception rather than yielding 0.
  EXPECT_THROW(qv::qvModeloEsquema("SIS_MIRTEL"), qv::Exception);
  EXPECT_THROW(qv::qvModeloEsquema("USR_XX_Clinica"), qv::Exception);
}

TEST(Esquemas, ValidarIdentificador) {
  const QString vacio = "Por favor ingrese una identificación del esquema para poder continuar.";
  const QString sinTipo =
      "El esquema ingresado no es válido debido a que no contiene la "
      "identificación del tipo de esquema. El sistema no podrá determinar el "
      "tipo de esquema creado. La operación no será completada.";
  const QString invalidos =
      "La identificación del esquema ingresado contiene caracteres "
      "inválidos. Sólo se admiten letras sin acentos, números y espacios.";
  const QString reservada =
      "La identificación ingresada contiene o coincide con una palabra reservada del sistema. Por "
      "favor ingrese una identificación distinta.\r\nLas palabras reservadas son: "
      "msjCompactarEsquema - msjDescompactarEsquema - FmlGradoGal - TMP_ - SIS_ - USR_ - MIRTEL - "
      "Brantek.";
  struct Caso {
    const char* identificador;
    bool conTipo;
    QString error;
  };
  // Without a type, only unaccented letters, digits and spaces pass and reserved words match in
  // any case; with a type the identifier must carry a type prefix, which tmp_ inside xtmp_ and
  // SIS_ at the end satisfy, and no other error is expected then. An empty identifier reports the
  // empty error in both modes.
  const Caso casos[] = {
      {"Clinica Norte 2", false, ""},
      {"Clínica", false, invalidos},
      {"Brantek", false, reservada},
      {"FMLGRADOGAL", false, reservada},
      {"MIRTEL", false, reservada},
      {"msjcompactaresquema", false, reservada},
      {"Mi_Clinica", false, invalidos},
      {"", false, vacio},
      {"", true, vacio},
      {"USR_32_X", true, ""},
      {"Clinica", true, sinTipo},
      {"xtmp_", true, ""},
      {"Clínica SIS_", true, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(qv::qvValidarEsquema(QString::fromUtf8(c.identificador), c.conTipo), c.error)
        << c.identificador << " con tipo " << c.conTipo;
}

// The name of an imported file keeps what the server keeps as data, but nothing that does not
// show, nor more than the server's name takes.
TEST(Esquemas, ValidarNombreImportado) {
  const QString invisibles = QStringLiteral(
      "El nombre del archivo contiene caracteres de control o de formato, que no se ven o "
      "cambian cómo se muestra el texto. Quítelos del nombre del archivo y vuelva a intentar la "
      "operación.");
  const QString largo = QStringLiteral(
      "El nombre del archivo es demasiado largo: la parte anterior al primer punto, que da nombre "
      "a la presentación, admite hasta 248 caracteres y tiene 249. Acorte el nombre del archivo y "
      "vuelva a intentar la operación.");
  struct Caso {
    QString nombre, error;
  };
  // Length counts characters, not UTF-16 units: 248 é pass and 249 fail, while 247 x plus one
  // emoji pass although the emoji takes two units. Accents, spaces and punctuation are accepted,
  // invisible and control characters are not, and the empty, underscore and reserved-word rules
  // come from qvValidarEsquema without a type.
  const Caso casos[] = {
      {QStringLiteral("Clínica Ñandú (sede) #2"), {}},
      {QString(248, QChar(0x00E9)), {}},
      {QString(249, QChar(0x00E9)), largo},
      {QString(247, QLatin1Char('x')) + QString::fromUcs4(U"😀"), {}},
      {QStringLiteral("Sede\u202ENorte"), invisibles},
      {QStringLiteral("Sede\u200BNorte"), invisibles},
      {QStringLiteral("Sede\tNorte"), invisibles},
      {QStringLiteral("Sede\nNorte"), invisibles},
      {QStringLiteral("Sede\u007FNorte"), invisibles},
      {QStringLiteral("Sede") + QString::fromUcs4(U"󠀁"), invisibles},
      {{}, qv::qvValidarEsquema({}, false)},
      {QStringLiteral("Mi_Clinica"), qv::qvValidarEsquema(QStringLiteral("Mi_Clinica"), false)},
      {QStringLiteral("mirtel"), qv::qvValidarEsquema(QStringLiteral("mirtel"), false)},
  };
  for (const auto& c : casos)
    EXPECT_EQ(qv::qvValidarNombreImportado(c.nombre), c.error) << c.nombre.toStdString();
}

TEST(Espacio, TextoEnMBOGBConElSeparadorDelSistema) {
  struct Caso {
    const char* locale;
    double mb;
    const char* texto;
  };
  // Below 1024 MB the text stays in MB and 1024 MB becomes 1,00 GB; two decimals, the decimal mark
  // of the default locale and no group separator, as 1023,99 and 2048.00 show.
  const Caso casos[] = {{"es_AR", 1023.99, "1023,99 MB"},
                        {"es_AR", 1024, "1,00 GB"},
                        {"en_US", 1023.99, "1023.99 MB"},
                        {"en_US", 2048 * 1024.0, "2048.00 GB"},
                        {"es_AR", 0, "0,00 MB"}};
  for (const auto& c : casos) {
    QLocale::setDefault(QLocale(c.locale));
    // qvEspacioTexto takes bytes, so the MB figure is multiplied by 1024 twice here.
    EXPECT_EQ(qv::qvEspacioTexto(qint64(c.mb * 1024 * 1024)), c.texto) << c.locale << " " << c.mb;
  }
  // Restores the system locale so later tests format numbers as usual.
  QLocale::setDefault(QLocale::system());
}

TEST(Equipo, NombreDelEquipoSeRegistra) {
  const QString nombre = qv::qvNombreEquipo();
  EXPECT_FALSE(nombre.isEmpty());
  EXPECT_TRUE(qv::qvUltimaLineaLog().endsWith(
      "qvFunciones.qvNombreEquipo: Nombre del equipo local: " + nombre));
}

TEST(Anios, AnioDeLaPresentacionAbiertaOElActual) {
  const int actual = QDate::currentDate().year();
  EXPECT_EQ(qv::qvAnioActual(), QString::number(actual));
  // With no source set, the presentation year is the current year.
  EXPECT_EQ(qv::qvAnioPresentacion(), actual);
  // A source that returns a year overrides it, one that returns no value falls back to the current
  // year, and an empty function removes the source again.
  qv::qvFijarFuenteAnioPresentacion([] { return std::optional<int>(2019); });
  EXPECT_EQ(qv::qvAnioPresentacion(), 2019);
  qv::qvFijarFuenteAnioPresentacion([] { return std::optional<int>(); });
  EXPECT_EQ(qv::qvAnioPresentacion(), actual);
  qv::qvFijarFuenteAnioPresentacion({});
}

TEST(SitioWeb, AnotaLaFechaDeHoyAunqueNoSeAbra) {
  // Test mode points the QStandardPaths locations at test folders, away from the user's real ones.
  QStandardPaths::setTestModeEnabled(true);
  for (const bool abre : {false, true}) {
    QUrl pedida;
    // The opener records the URL and reports success as abre says; qvFijarEscritorio returns the
    // previous opener, which is put back right after the call.
    const auto anterior = qv::qvFijarEscritorio({[&](const QUrl& url) {
                                                   pedida = url;
                                                   return abre;
                                                 },
                                                 {}});
    // The date is cleared first, so the check below passes only if this call wrote today's date,
    // whether or not the site opened.
    qv::qvConfiguracion().EscribirTexto("Mantenimiento", "UltimaConsultaWeb", "");
    EXPECT_EQ(qv::qvAbrirSitioWeb(), abre);
    qv::qvFijarEscritorio(anterior);
    EXPECT_TRUE(pedida.isValid());
    EXPECT_EQ(qv::qvConfiguracion().LeerTexto("Mantenimiento", "UltimaConsultaWeb", ""),
              QDate::currentDate().toString(Qt::ISODate));
  }
}

}  // namespace
