/*
 * Runs the login dialog: a pulsing colour band, a welcome title, user and password fields, and an
 * expandable panel for the server machine and port, filled from history and saved settings.
 * "Iniciar sesión" enables only when every field is filled or a hidden-code prefix is typed. On
 * acceptance, done passes the fields through PuedoCerrar, which either takes a hidden code,
 * refuses with a message, or connects through the client module and saves the destination.
 * Refusals and failures are exceptions, so the dialog stays open until a connection succeeds or
 * the user cancels.
 */
#include "shell/FfrmIniciarSesion.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/qvAplicacion.h"
#include "core/qvConfiguracion.h"
#include "core/qvExcepciones.h"
#include "core/qvFunciones.h"
#include "core/qvMensaje.h"
#include "core/qvRelojArena.h"
#include "session/FdmCliente.h"
#include "shell/FfrmServidores.h"
#include "shell/wdEstandarVista.h"
#include "shell/wdHistorial.h"

namespace {

// This fixed entry makes Conectar pass an empty server name.
const QString kBuscar = QStringLiteral("<Buscar servidor activo>");
// A user name containing this text, in any case, enables "Iniciar sesión" even with other fields
// empty, so a hidden code can be submitted.
const QString kPrefijoOculto = QStringLiteral("$wupa");
constexpr int kPuertoPorDefecto = 16000;

struct CodigoOcultoDef {
  const char* codigo;
  int modo;
  const char* sufijo;  // nullptr: back to the base title
};

// Each code is matched exactly against the lower-cased user name. The mode goes to
// qvFijarModoEjecucion and the suffix is appended to the title; the entry with no suffix restores
// the base title and clears the hidden-code flag.
const CodigoOcultoDef kCodigos[] = {
    {"$wupatrazo", qv::meComprobador, " [Comprobador de errores]"},
    {"$wupaquieto", qv::meSeguro, " [Modo seguro]"},
    {"$wupacalladitos", qv::meSilencioso, " [Modo silencioso]"},
    {"$wupaplanox", qv::meNormal, nullptr},
};

// Reads an int with red in the low byte and blue in the third byte. For example, 0x00FF8000 gives
// red 0x00, green 0x80 and blue 0xFF.
QColor colorDe(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QLabel* negrita(const QString& texto, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TBandaLatente::TBandaLatente(QWidget* padre) : QWidget(padre) {
  setFixedHeight(6);
}

// Moves all three bytes of ColorInicio by 10 in the same direction, wrapping modulo 256 (5 minus
// 10 gives 251). The direction flips first whenever the red byte is 246 or more or below 10. For
// example, going up from red 0x20, green 0x40, blue 0x60 gives 0x2A, 0x4A, 0x6A.
void TBandaLatente::Pulsar() {
  const int rojo = ColorInicio & 0xFF;
  if (rojo >= 246 || rojo < 10) subiendo_ = !subiendo_;
  const int paso = subiendo_ ? 10 : -10;
  int color = 0;
  for (int desplazamiento : {0, 8, 16}) {
    const int parte = (((ColorInicio >> desplazamiento) & 0xFF) + paso + 256) % 256;
    color |= parte << desplazamiento;
  }
  ColorInicio = color;
  update();
}

// Paints 64 vertical bands interpolated linearly from ColorInicio to ColorFin, with integer edges
// that tile the width exactly. For example, with width 360, band 0 covers x 0 to 4, band 1 covers
// 5 to 10, and the last band ends at 360.
void TBandaLatente::paintEvent(QPaintEvent*) {
  constexpr int kColores = 64;
  QPainter pintor(this);
  const QColor inicio = colorDe(ColorInicio), fin = colorDe(ColorFin);
  for (int i = 0; i < kColores; ++i) {
    const double t = double(i) / (kColores - 1);
    const QColor c(int(inicio.red() + (fin.red() - inicio.red()) * t),
                   int(inicio.green() + (fin.green() - inicio.green()) * t),
                   int(inicio.blue() + (fin.blue() - inicio.blue()) * t));
    const int x0 = width() * i / kColores, x1 = width() * (i + 1) / kColores;
    pintor.fillRect(x0, 0, x1 - x0, height(), c);
  }
}

TfrmIniciarSesion::TfrmIniciarSesion()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);

  sprLatente = new TBandaLatente(this);
  lblTitulo = new TwdVistaTitulo(this);
  // Kept so hidden codes can rebuild the title from it.
  tituloBase_ = QStringLiteral("Bienvenido a %1").arg(QStringLiteral("Formalia"));
  lblTitulo->SetTitulo(tituloBase_);
  lblTitulo->SetMostrarIcono(false);
  TamanioTitulo(10);

  edtUsuario = new QLineEdit(this);
  edtPassword = new QLineEdit(this);
  edtPassword->setEchoMode(QLineEdit::Password);
  auto* credenciales = new QFormLayout;
  credenciales->addRow(QStringLiteral("Nombre de usuario:"), edtUsuario);
  credenciales->addRow(QStringLiteral("Contraseña:"), edtPassword);

  pnlAvanzadas = new QWidget(this);
  cmbUbicacionVeld = new TwdComboHistorial(pnlAvanzadas);
  cmbUbicacionVeld->setMaxVisibleItems(16);
  cmbUbicacionVeld->Adjuntar(qv::ajustes::SeccionEquipos, QStringLiteral("Equipo"),
                             qv::ajustes::MaximoEquipos);
  btnBuscarVeld = new QPushButton(QStringLiteral("..."), pnlAvanzadas);
  btnBuscarVeld->setAutoDefault(false);
  btnBuscarVeld->setFixedWidth(32);
  edtPuerto = new QSpinBox(pnlAvanzadas);
  edtPuerto->setRange(1, 65535);  // every TCP port, as in the server browser
  edtPuerto->setValue(kPuertoPorDefecto);
  auto* destino = new QHBoxLayout;
  destino->addWidget(cmbUbicacionVeld, 1);
  destino->addWidget(btnBuscarVeld);
  auto* avanzadas = new QFormLayout(pnlAvanzadas);
  avanzadas->setContentsMargins(0, 0, 0, 0);
  avanzadas->addRow(negrita(QStringLiteral("Información de conexión"), pnlAvanzadas));
  avanzadas->addRow(QStringLiteral("Conectarse a:"), destino);
  avanzadas->addRow(QStringLiteral("Puerto de E/S:"), edtPuerto);
  // The panel starts hidden, so it is left out of the height fixed below; showing it later adds
  // its height by hand.
  pnlAvanzadas->hide();

  btnMostrarAvanzadas = new QPushButton(QStringLiteral("Opciones avanzadas"), this);
  btnOcultarAvanzadas = new QPushButton(QStringLiteral("Opciones avanzadas"), this);
  btnOcultarAvanzadas->hide();
  btnAceptar = new QPushButton(QStringLiteral("Iniciar sesión"), this);
  btnAceptar->setDefault(true);
  // Starts disabled, and HabilitarAceptar decides from then on.
  btnAceptar->setEnabled(false);
  btnCancelar = new QPushButton(QStringLiteral("&Salir"), this);
  for (QPushButton* b : {btnMostrarAvanzadas, btnOcultarAvanzadas, btnCancelar})
    b->setAutoDefault(false);
  auto* botones = new QHBoxLayout;
  botones->addWidget(btnMostrarAvanzadas);
  botones->addWidget(btnOcultarAvanzadas);
  botones->addStretch(1);
  botones->addWidget(btnAceptar);
  botones->addWidget(btnCancelar);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 8, 12, 12);
  cuerpo->addLayout(credenciales);
  cuerpo->addWidget(pnlAvanzadas);
  cuerpo->addLayout(botones);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(0);
  todo->addWidget(sprLatente);
  todo->addWidget(lblTitulo);
  todo->addLayout(cuerpo);
  setFixedWidth(360);
  // The height is fixed from the layout's hint while the panel is hidden.
  setFixedHeight(sizeHint().height());

  tmrLatente = new QTimer(this);
  // A 50 ms interval gives 20 colour steps per second.
  tmrLatente->setInterval(50);
  connect(tmrLatente, &QTimer::timeout, sprLatente, [this] { sprLatente->Pulsar(); });
  tmrLatente->start();

  // Every slot runs inside qvProteger, so an exception thrown by a handler is dealt with there.
  const auto habilitar = [this] { qv::qvProteger([this] { HabilitarAceptar(); }); };
  connect(edtUsuario, &QLineEdit::textChanged, this, habilitar);
  connect(edtPassword, &QLineEdit::textChanged, this, habilitar);
  connect(cmbUbicacionVeld, &QComboBox::currentTextChanged, this, habilitar);
  connect(edtPuerto, &QSpinBox::textChanged, this, habilitar);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnMostrarAvanzadas, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { MostrarAvanzadas(); }); });
  connect(btnOcultarAvanzadas, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { OcultarAvanzadas(); }); });
  connect(btnBuscarVeld, &QPushButton::clicked, this,
          [this] { qv::qvProteger([this] { BuscarServidor(); }); });
  edtUsuario->setFocus();
}

QString TfrmIniciarSesion::Ejecutar() {
  TfrmIniciarSesion dialogo;
  dialogo.setWindowTitle(QStringLiteral("Iniciar sesión"));
  dialogo.CargarDestinos();
  if (const QScreen* pantalla = QApplication::primaryScreen())
    dialogo.move(pantalla->availableGeometry().center() - dialogo.rect().center());
  if (qv::qvEjecutarDialogo(dialogo) != QDialog::Accepted) return {};
  // Acceptance only follows a successful PuedoCerrar, so both parts are non-empty.
  return dialogo.edtUsuario->text() + '|' + dialogo.edtPassword->text();
}

QString TfrmIniciarSesion::EntradaLocal() const {
  // The upper-cased machine name with a fixed suffix; Conectar and CargarDestinos recognise it by
  // exact comparison.
  return qv::qvNombreEquipo().toUpper() + QStringLiteral(" (Este equipo)");
}

int TfrmIniciarSesion::Puerto() const {
  // A cleared spin box falls back to 16000.
  return edtPuerto->cleanText().trimmed().isEmpty() ? kPuertoPorDefecto : edtPuerto->value();
}

void TfrmIniciarSesion::CargarDestinos() {
  cmbUbicacionVeld->CargarHistorial();
  const QString local = EntradaLocal(), equipo = qv::qvNombreEquipo();
  // Walking backwards keeps removals from shifting indexes not yet visited. Stale copies of the
  // local entry, the search entry and the bare machine name (any case) are dropped, so the fixed
  // entries at 0 and 1 appear only once.
  for (int i = cmbUbicacionVeld->count() - 1; i >= 0; --i) {
    const QString entrada = cmbUbicacionVeld->itemText(i);
    if (entrada == local || entrada == kBuscar || entrada.compare(equipo, Qt::CaseInsensitive) == 0)
      cmbUbicacionVeld->removeItem(i);
  }
  cmbUbicacionVeld->insertItem(0, local);
  cmbUbicacionVeld->insertItem(1, kBuscar);
  cmbUbicacionVeld->setCurrentIndex(0);

  const auto& configuracion = qv::qvConfiguracion();
  const QString destino = configuracion.Leer(qv::ajustes::Destino);
  // A saved destination restores the last server and port. Otherwise the panel opens and both
  // toggles hide, so it cannot be collapsed.
  if (!destino.isEmpty()) {
    cmbUbicacionVeld->setCurrentText(destino);
    edtPuerto->setValue(configuracion.Leer(qv::ajustes::Puerto));
  } else {
    MostrarAvanzadas();
    btnMostrarAvanzadas->hide();
    btnOcultarAvanzadas->hide();
  }
}

void TfrmIniciarSesion::HabilitarAceptar() {
  // User and destination are trimmed but the password is not, so a password of spaces counts as
  // filled.
  const bool completo = !edtUsuario->text().trimmed().isEmpty() && !edtPassword->text().isEmpty() &&
                        !cmbUbicacionVeld->currentText().trimmed().isEmpty() && Puerto() > 0;
  btnAceptar->setEnabled(completo || edtUsuario->text().toLower().contains(kPrefijoOculto));
}

void TfrmIniciarSesion::MostrarAvanzadas() {
  btnOcultarAvanzadas->show();
  btnMostrarAvanzadas->hide();
  // The dialog grows by the panel's hinted height plus the top layout's spacing and moves up by
  // half that, keeping its centre in place. For example, 80 pixels grows it by 80 and lifts it by
  // 40.
  const int alto = pnlAvanzadas->sizeHint().height() + layout()->spacing();
  move(x(), y() - alto / 2);
  setFixedHeight(height() + alto);
  pnlAvanzadas->show();
  cmbUbicacionVeld->setFocus();
}

void TfrmIniciarSesion::OcultarAvanzadas() {
  btnMostrarAvanzadas->show();
  btnOcultarAvanzadas->hide();
  // The height is measured before hiding, then the steps run in reverse, so the dialog shrinks
  // back and moves down by the same half.
  const int alto = pnlAvanzadas->sizeHint().height() + layout()->spacing();
  pnlAvanzadas->hide();
  setFixedHeight(height() - alto);
  move(x(), y() + alto / 2);
  edtUsuario->setFocus();
}

void TfrmIniciarSesion::BuscarServidor() {
  cmbUbicacionVeld->setFocus();
  QString servidor = cmbUbicacionVeld->currentText();  // kept when no server was chosen
  int puerto = Puerto();
  // Seleccionar reads and updates both values; when it returns false, the combo and the port stay
  // as they were.
  if (!TfrmServidores::Seleccionar(servidor, puerto)) return;
  cmbUbicacionVeld->setCurrentText(servidor);
  edtPuerto->setValue(puerto);
}

void TfrmIniciarSesion::TamanioTitulo(int puntos) {
  QFont fuente = lblTitulo->Font();
  fuente.setPointSize(puntos);
  lblTitulo->SetFont(fuente);
}

void TfrmIniciarSesion::done(int resultado) {
  // Cancel and the close box close at once; only acceptance goes through PuedoCerrar.
  if (resultado != QDialog::Accepted) {
    QDialog::done(resultado);
    return;
  }
  // PuedoCerrar reports each refusal by throwing, so QDialog::done runs only when qvProteger
  // returns true.
  if (qv::qvProteger([this] { PuedoCerrar(); })) QDialog::done(QDialog::Accepted);
}

// A hidden code sets its run mode and keeps the dialog open; true when one was typed.
bool TfrmIniciarSesion::CodigoOculto() {
  const QString usuario = edtUsuario->text().toLower();
  for (const auto& c : kCodigos) {
    // The user name was lower-cased, so a code matches whatever case it was typed in.
    if (usuario != QLatin1String(c.codigo)) continue;
    qv::qvFijarModoEjecucion(c.modo);
    qv::qvFijarCodigoOculto(c.sufijo != nullptr);
    lblTitulo->SetTitulo(c.sufijo ? tituloBase_ + QString::fromUtf8(c.sufijo) : tituloBase_);
    TamanioTitulo(c.sufijo ? 8 : 10);
    // The code is removed from the field, and PuedoCerrar then aborts, so the dialog stays open
    // for real credentials.
    edtUsuario->clear();
    edtUsuario->setFocus();
    return true;
  }
  return false;
}

void TfrmIniciarSesion::PuedoCerrar() {
  // Checks run in order: hidden code, user, password, destination. Each refusal throws EAbort
  // after showing its message and moving focus.
  if (CodigoOculto()) throw qv::EAbort();
  if (edtUsuario->text().isEmpty()) {
    qv::qvMensaje(QStringLiteral("Debe ingresar un nombre de usuario para poder iniciar sesión."),
                  qv::mtInformacion);
    edtUsuario->setFocus();
    throw qv::EAbort();
  }
  if (edtPassword->text().isEmpty()) {
    qv::qvMensaje(QStringLiteral("Debe ingresar una contraseña para poder iniciar sesión."),
                  qv::mtInformacion);
    edtPassword->setFocus();
    throw qv::EAbort();
  }
  if (cmbUbicacionVeld->currentText().trimmed().isEmpty()) {
    qv::qvMensaje(QStringLiteral("Debe ingresar un equipo o seleccionar el equipo local. Si no "
                                 "conoce el nombre del equipo, seleccione Buscar señal activa."),
                  qv::mtInformacion);
    throw qv::EAbort();
  }
  Conectar();
}

void TfrmIniciarSesion::Habilitar(bool habilitar) {
  // The advanced toggles and the "..." button stay enabled while connecting.
  for (QWidget* w : std::initializer_list<QWidget*>{edtUsuario, edtPuerto, cmbUbicacionVeld,
                                                    edtPassword, btnAceptar, btnCancelar})
    w->setEnabled(habilitar);
}

void TfrmIniciarSesion::Conectar() {
  Habilitar(false);
  try {
    qv::TqvRelojArena reloj;
    TdmCliente& cliente = CrearModuloCliente();
    // Lets pending events run, such as repainting the disabled controls, before connecting.
    QCoreApplication::processEvents();
    const QString destino = cmbUbicacionVeld->currentText();
    // The local entry becomes "VELD@" plus the machine name and the search entry an empty server.
    // Anything holding '@' passes unchanged, and a bare name such as "SRV" becomes "VELD@SRV".
    const QString servidor = destino == EntradaLocal()
                                 ? QStringLiteral("VELD@") + qv::qvNombreEquipo()
                             : destino == kBuscar    ? QString()
                             : destino.contains('@') ? destino
                                                     : QStringLiteral("VELD@") + destino;
    cliente.Conectar(edtUsuario->text(), edtPassword->text(), Puerto(), servidor);
    // History and settings are saved only after cliente.Conectar returns without throwing.
    cmbUbicacionVeld->GuardarEnHistorial(destino);
    auto& configuracion = qv::qvConfiguracion();
    configuracion.Escribir(qv::ajustes::Destino, destino);
    configuracion.Escribir(qv::ajustes::Puerto, Puerto());
  } catch (...) {
    Habilitar(true);
    HabilitarAceptar();
    edtUsuario->setFocus();
    throw;
  }
}
