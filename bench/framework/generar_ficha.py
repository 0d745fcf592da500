#!/usr/bin/env python3
# Writes Grande.plx: one point of 320 items of mixed kinds over the data sets "ndsPersonas" and
# "ndsOpciones", four to a row, as a Windows-1252 file with CR LF line ends.
import pathlib

TIPOS = [
    ('0', 'Alto="20" Titulo="Titulo {n}"'),
    ('1', 'Alto="21" Tabla="ndsPersonas" Campo="Valor"'),
    ('1', 'Alto="40" Tabla="ndsPersonas" Campo="Valor"'),
    ('2', 'Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres"'),
    ('3', 'Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca {n}"'),
    ('4', 'Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion {n}"'),
    ('5', 'Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80"'),
    ('13', 'Alto="25" Titulo="Boton {n}"'),
    ('14', 'Alto="10"'),
    ('6', 'Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro {n}"'),
    ('7', 'Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista {n}" Items="uno&#13;&#10;dos"'),
    ('8', 'Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca {n}"'),
    ('9', 'Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones {n}" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2"'),
]

lineas = ['<?xml version="1.0" encoding="utf-8"?>',
          '<Ficha Nombre="Grande" Resumen="Grande" Titulo="Ficha grande" Detalle="">',
          '<Punto Nombre="1" Titulo="Grande" Visible="1">']
for n in range(320):
    tipo, resto = TIPOS[n % len(TIPOS)]
    alineacion = '1' if n % 4 == 0 else '0'
    lineas.append(f'<Item Nombre="I{n}" Tipo="{tipo}" Alineacion="{alineacion}" Ancho="150" '
                  f'Margen="5" EventoID="{100 + n}" {resto.format(n=n)}>')
    lineas.append('</Item>')
lineas += ['</Punto>', '</Ficha>', '']
destino = pathlib.Path(__file__).with_name('Grande.plx')
destino.write_bytes('\r\n'.join(lineas).encode('cp1252'))
