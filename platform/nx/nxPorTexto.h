// nxPorTexto.h — values kept by a text, for texts that mostly come again as the same shared
// string (a statement's text held by its caller): such a text is found by the address of its
// characters, which the kept key holds alive and unchanged, before the text is hashed.
#pragma once
#include <QString>

#include <unordered_map>
#include <utility>

template <typename V>
class TnxPorTexto {
 public:
  // The value kept for the text; null when there is none.
  V* Buscar(const QString& texto) {
    if (const auto visto = porDireccion_.find(texto.constData()); visto != porDireccion_.end())
      if (visto->second->first.size() == texto.size()) return &visto->second->second;
    const auto it = valores_.find(texto);
    if (it == valores_.end()) return nullptr;
    Recordar(*it);
    return &it->second;
  }
  // Keeps the value for the text, in place of any kept before. It stays where it is until
  // Vaciar: references to it remain valid.
  V& Poner(const QString& texto, V valor) {
    auto& par = *valores_.insert_or_assign(texto, std::move(valor)).first;
    Recordar(par);
    return par.second;
  }
  int Cuantos() const { return static_cast<int>(valores_.size()); }
  void Vaciar() {
    porDireccion_.clear();
    valores_.clear();
  }

 private:
  void Recordar(std::pair<const QString, V>& par) {
    if (!par.first.isEmpty()) porDireccion_[par.first.constData()] = &par;
  }

  std::unordered_map<QString, V> valores_;  // node-based: references stay valid
  std::unordered_map<const QChar*, std::pair<const QString, V>*> porDireccion_;
};
