<?xml version="1.0" encoding="utf-8"?>
<Ficha Nombre="Ejemplo" Resumen="Ficha de ejemplo" Titulo="Ficha de ejemplo" Detalle="Definición mínima de una ficha.">
<Punto Nombre="Punto 1" Resumen="" Titulo="Punto 1" Detalle="" FondoEstatico="0" Visible="1" SiempreActivado="0" Condicion="" OperadorOR="0">
</Punto>
</Ficha>
