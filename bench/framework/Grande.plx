<?xml version="1.0" encoding="utf-8"?>
<Ficha Nombre="Grande" Resumen="Grande" Titulo="Ficha grande" Detalle="">
<Punto Nombre="1" Titulo="Grande" Visible="1">
<Item Nombre="I0" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="100" Alto="20" Titulo="Titulo 0">
</Item>
<Item Nombre="I1" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="101" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I2" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="102" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I3" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="103" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I4" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="104" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 4">
</Item>
<Item Nombre="I5" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="105" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 5">
</Item>
<Item Nombre="I6" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="106" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I7" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="107" Alto="25" Titulo="Boton 7">
</Item>
<Item Nombre="I8" Tipo="14" Alineacion="1" Ancho="150" Margen="5" EventoID="108" Alto="10">
</Item>
<Item Nombre="I9" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="109" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 9">
</Item>
<Item Nombre="I10" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="110" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 10" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I11" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="111" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 11">
</Item>
<Item Nombre="I12" Tipo="9" Alineacion="1" Ancho="150" Margen="5" EventoID="112" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 12" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I13" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="113" Alto="20" Titulo="Titulo 13">
</Item>
<Item Nombre="I14" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="114" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I15" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="115" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I16" Tipo="2" Alineacion="1" Ancho="150" Margen="5" EventoID="116" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I17" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="117" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 17">
</Item>
<Item Nombre="I18" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="118" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 18">
</Item>
<Item Nombre="I19" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="119" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I20" Tipo="13" Alineacion="1" Ancho="150" Margen="5" EventoID="120" Alto="25" Titulo="Boton 20">
</Item>
<Item Nombre="I21" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="121" Alto="10">
</Item>
<Item Nombre="I22" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="122" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 22">
</Item>
<Item Nombre="I23" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="123" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 23" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I24" Tipo="8" Alineacion="1" Ancho="150" Margen="5" EventoID="124" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 24">
</Item>
<Item Nombre="I25" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="125" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 25" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I26" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="126" Alto="20" Titulo="Titulo 26">
</Item>
<Item Nombre="I27" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="127" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I28" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="128" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I29" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="129" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I30" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="130" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 30">
</Item>
<Item Nombre="I31" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="131" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 31">
</Item>
<Item Nombre="I32" Tipo="5" Alineacion="1" Ancho="150" Margen="5" EventoID="132" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I33" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="133" Alto="25" Titulo="Boton 33">
</Item>
<Item Nombre="I34" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="134" Alto="10">
</Item>
<Item Nombre="I35" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="135" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 35">
</Item>
<Item Nombre="I36" Tipo="7" Alineacion="1" Ancho="150" Margen="5" EventoID="136" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 36" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I37" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="137" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 37">
</Item>
<Item Nombre="I38" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="138" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 38" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I39" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="139" Alto="20" Titulo="Titulo 39">
</Item>
<Item Nombre="I40" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="140" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I41" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="141" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I42" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="142" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I43" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="143" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 43">
</Item>
<Item Nombre="I44" Tipo="4" Alineacion="1" Ancho="150" Margen="5" EventoID="144" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 44">
</Item>
<Item Nombre="I45" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="145" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I46" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="146" Alto="25" Titulo="Boton 46">
</Item>
<Item Nombre="I47" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="147" Alto="10">
</Item>
<Item Nombre="I48" Tipo="6" Alineacion="1" Ancho="150" Margen="5" EventoID="148" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 48">
</Item>
<Item Nombre="I49" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="149" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 49" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I50" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="150" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 50">
</Item>
<Item Nombre="I51" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="151" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 51" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I52" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="152" Alto="20" Titulo="Titulo 52">
</Item>
<Item Nombre="I53" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="153" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I54" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="154" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I55" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="155" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I56" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="156" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 56">
</Item>
<Item Nombre="I57" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="157" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 57">
</Item>
<Item Nombre="I58" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="158" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I59" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="159" Alto="25" Titulo="Boton 59">
</Item>
<Item Nombre="I60" Tipo="14" Alineacion="1" Ancho="150" Margen="5" EventoID="160" Alto="10">
</Item>
<Item Nombre="I61" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="161" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 61">
</Item>
<Item Nombre="I62" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="162" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 62" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I63" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="163" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 63">
</Item>
<Item Nombre="I64" Tipo="9" Alineacion="1" Ancho="150" Margen="5" EventoID="164" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 64" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I65" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="165" Alto="20" Titulo="Titulo 65">
</Item>
<Item Nombre="I66" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="166" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I67" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="167" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I68" Tipo="2" Alineacion="1" Ancho="150" Margen="5" EventoID="168" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I69" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="169" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 69">
</Item>
<Item Nombre="I70" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="170" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 70">
</Item>
<Item Nombre="I71" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="171" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I72" Tipo="13" Alineacion="1" Ancho="150" Margen="5" EventoID="172" Alto="25" Titulo="Boton 72">
</Item>
<Item Nombre="I73" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="173" Alto="10">
</Item>
<Item Nombre="I74" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="174" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 74">
</Item>
<Item Nombre="I75" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="175" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 75" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I76" Tipo="8" Alineacion="1" Ancho="150" Margen="5" EventoID="176" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 76">
</Item>
<Item Nombre="I77" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="177" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 77" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I78" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="178" Alto="20" Titulo="Titulo 78">
</Item>
<Item Nombre="I79" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="179" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I80" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="180" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I81" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="181" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I82" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="182" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 82">
</Item>
<Item Nombre="I83" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="183" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 83">
</Item>
<Item Nombre="I84" Tipo="5" Alineacion="1" Ancho="150" Margen="5" EventoID="184" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I85" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="185" Alto="25" Titulo="Boton 85">
</Item>
<Item Nombre="I86" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="186" Alto="10">
</Item>
<Item Nombre="I87" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="187" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 87">
</Item>
<Item Nombre="I88" Tipo="7" Alineacion="1" Ancho="150" Margen="5" EventoID="188" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 88" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I89" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="189" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 89">
</Item>
<Item Nombre="I90" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="190" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 90" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I91" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="191" Alto="20" Titulo="Titulo 91">
</Item>
<Item Nombre="I92" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="192" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I93" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="193" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I94" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="194" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I95" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="195" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 95">
</Item>
<Item Nombre="I96" Tipo="4" Alineacion="1" Ancho="150" Margen="5" EventoID="196" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 96">
</Item>
<Item Nombre="I97" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="197" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I98" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="198" Alto="25" Titulo="Boton 98">
</Item>
<Item Nombre="I99" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="199" Alto="10">
</Item>
<Item Nombre="I100" Tipo="6" Alineacion="1" Ancho="150" Margen="5" EventoID="200" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 100">
</Item>
<Item Nombre="I101" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="201" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 101" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I102" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="202" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 102">
</Item>
<Item Nombre="I103" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="203" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 103" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I104" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="204" Alto="20" Titulo="Titulo 104">
</Item>
<Item Nombre="I105" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="205" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I106" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="206" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I107" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="207" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I108" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="208" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 108">
</Item>
<Item Nombre="I109" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="209" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 109">
</Item>
<Item Nombre="I110" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="210" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I111" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="211" Alto="25" Titulo="Boton 111">
</Item>
<Item Nombre="I112" Tipo="14" Alineacion="1" Ancho="150" Margen="5" EventoID="212" Alto="10">
</Item>
<Item Nombre="I113" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="213" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 113">
</Item>
<Item Nombre="I114" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="214" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 114" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I115" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="215" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 115">
</Item>
<Item Nombre="I116" Tipo="9" Alineacion="1" Ancho="150" Margen="5" EventoID="216" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 116" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I117" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="217" Alto="20" Titulo="Titulo 117">
</Item>
<Item Nombre="I118" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="218" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I119" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="219" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I120" Tipo="2" Alineacion="1" Ancho="150" Margen="5" EventoID="220" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I121" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="221" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 121">
</Item>
<Item Nombre="I122" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="222" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 122">
</Item>
<Item Nombre="I123" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="223" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I124" Tipo="13" Alineacion="1" Ancho="150" Margen="5" EventoID="224" Alto="25" Titulo="Boton 124">
</Item>
<Item Nombre="I125" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="225" Alto="10">
</Item>
<Item Nombre="I126" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="226" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 126">
</Item>
<Item Nombre="I127" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="227" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 127" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I128" Tipo="8" Alineacion="1" Ancho="150" Margen="5" EventoID="228" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 128">
</Item>
<Item Nombre="I129" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="229" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 129" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I130" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="230" Alto="20" Titulo="Titulo 130">
</Item>
<Item Nombre="I131" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="231" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I132" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="232" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I133" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="233" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I134" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="234" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 134">
</Item>
<Item Nombre="I135" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="235" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 135">
</Item>
<Item Nombre="I136" Tipo="5" Alineacion="1" Ancho="150" Margen="5" EventoID="236" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I137" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="237" Alto="25" Titulo="Boton 137">
</Item>
<Item Nombre="I138" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="238" Alto="10">
</Item>
<Item Nombre="I139" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="239" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 139">
</Item>
<Item Nombre="I140" Tipo="7" Alineacion="1" Ancho="150" Margen="5" EventoID="240" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 140" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I141" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="241" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 141">
</Item>
<Item Nombre="I142" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="242" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 142" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I143" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="243" Alto="20" Titulo="Titulo 143">
</Item>
<Item Nombre="I144" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="244" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I145" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="245" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I146" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="246" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I147" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="247" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 147">
</Item>
<Item Nombre="I148" Tipo="4" Alineacion="1" Ancho="150" Margen="5" EventoID="248" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 148">
</Item>
<Item Nombre="I149" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="249" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I150" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="250" Alto="25" Titulo="Boton 150">
</Item>
<Item Nombre="I151" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="251" Alto="10">
</Item>
<Item Nombre="I152" Tipo="6" Alineacion="1" Ancho="150" Margen="5" EventoID="252" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 152">
</Item>
<Item Nombre="I153" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="253" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 153" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I154" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="254" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 154">
</Item>
<Item Nombre="I155" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="255" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 155" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I156" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="256" Alto="20" Titulo="Titulo 156">
</Item>
<Item Nombre="I157" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="257" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I158" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="258" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I159" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="259" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I160" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="260" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 160">
</Item>
<Item Nombre="I161" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="261" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 161">
</Item>
<Item Nombre="I162" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="262" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I163" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="263" Alto="25" Titulo="Boton 163">
</Item>
<Item Nombre="I164" Tipo="14" Alineacion="1" Ancho="150" Margen="5" EventoID="264" Alto="10">
</Item>
<Item Nombre="I165" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="265" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 165">
</Item>
<Item Nombre="I166" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="266" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 166" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I167" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="267" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 167">
</Item>
<Item Nombre="I168" Tipo="9" Alineacion="1" Ancho="150" Margen="5" EventoID="268" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 168" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I169" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="269" Alto="20" Titulo="Titulo 169">
</Item>
<Item Nombre="I170" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="270" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I171" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="271" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I172" Tipo="2" Alineacion="1" Ancho="150" Margen="5" EventoID="272" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I173" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="273" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 173">
</Item>
<Item Nombre="I174" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="274" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 174">
</Item>
<Item Nombre="I175" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="275" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I176" Tipo="13" Alineacion="1" Ancho="150" Margen="5" EventoID="276" Alto="25" Titulo="Boton 176">
</Item>
<Item Nombre="I177" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="277" Alto="10">
</Item>
<Item Nombre="I178" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="278" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 178">
</Item>
<Item Nombre="I179" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="279" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 179" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I180" Tipo="8" Alineacion="1" Ancho="150" Margen="5" EventoID="280" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 180">
</Item>
<Item Nombre="I181" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="281" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 181" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I182" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="282" Alto="20" Titulo="Titulo 182">
</Item>
<Item Nombre="I183" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="283" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I184" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="284" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I185" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="285" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I186" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="286" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 186">
</Item>
<Item Nombre="I187" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="287" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 187">
</Item>
<Item Nombre="I188" Tipo="5" Alineacion="1" Ancho="150" Margen="5" EventoID="288" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I189" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="289" Alto="25" Titulo="Boton 189">
</Item>
<Item Nombre="I190" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="290" Alto="10">
</Item>
<Item Nombre="I191" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="291" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 191">
</Item>
<Item Nombre="I192" Tipo="7" Alineacion="1" Ancho="150" Margen="5" EventoID="292" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 192" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I193" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="293" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 193">
</Item>
<Item Nombre="I194" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="294" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 194" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I195" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="295" Alto="20" Titulo="Titulo 195">
</Item>
<Item Nombre="I196" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="296" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I197" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="297" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I198" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="298" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I199" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="299" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 199">
</Item>
<Item Nombre="I200" Tipo="4" Alineacion="1" Ancho="150" Margen="5" EventoID="300" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 200">
</Item>
<Item Nombre="I201" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="301" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I202" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="302" Alto="25" Titulo="Boton 202">
</Item>
<Item Nombre="I203" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="303" Alto="10">
</Item>
<Item Nombre="I204" Tipo="6" Alineacion="1" Ancho="150" Margen="5" EventoID="304" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 204">
</Item>
<Item Nombre="I205" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="305" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 205" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I206" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="306" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 206">
</Item>
<Item Nombre="I207" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="307" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 207" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I208" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="308" Alto="20" Titulo="Titulo 208">
</Item>
<Item Nombre="I209" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="309" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I210" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="310" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I211" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="311" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I212" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="312" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 212">
</Item>
<Item Nombre="I213" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="313" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 213">
</Item>
<Item Nombre="I214" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="314" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I215" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="315" Alto="25" Titulo="Boton 215">
</Item>
<Item Nombre="I216" Tipo="14" Alineacion="1" Ancho="150" Margen="5" EventoID="316" Alto="10">
</Item>
<Item Nombre="I217" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="317" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 217">
</Item>
<Item Nombre="I218" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="318" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 218" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I219" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="319" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 219">
</Item>
<Item Nombre="I220" Tipo="9" Alineacion="1" Ancho="150" Margen="5" EventoID="320" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 220" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I221" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="321" Alto="20" Titulo="Titulo 221">
</Item>
<Item Nombre="I222" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="322" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I223" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="323" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I224" Tipo="2" Alineacion="1" Ancho="150" Margen="5" EventoID="324" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I225" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="325" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 225">
</Item>
<Item Nombre="I226" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="326" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 226">
</Item>
<Item Nombre="I227" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="327" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I228" Tipo="13" Alineacion="1" Ancho="150" Margen="5" EventoID="328" Alto="25" Titulo="Boton 228">
</Item>
<Item Nombre="I229" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="329" Alto="10">
</Item>
<Item Nombre="I230" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="330" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 230">
</Item>
<Item Nombre="I231" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="331" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 231" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I232" Tipo="8" Alineacion="1" Ancho="150" Margen="5" EventoID="332" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 232">
</Item>
<Item Nombre="I233" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="333" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 233" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I234" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="334" Alto="20" Titulo="Titulo 234">
</Item>
<Item Nombre="I235" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="335" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I236" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="336" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I237" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="337" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I238" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="338" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 238">
</Item>
<Item Nombre="I239" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="339" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 239">
</Item>
<Item Nombre="I240" Tipo="5" Alineacion="1" Ancho="150" Margen="5" EventoID="340" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I241" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="341" Alto="25" Titulo="Boton 241">
</Item>
<Item Nombre="I242" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="342" Alto="10">
</Item>
<Item Nombre="I243" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="343" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 243">
</Item>
<Item Nombre="I244" Tipo="7" Alineacion="1" Ancho="150" Margen="5" EventoID="344" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 244" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I245" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="345" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 245">
</Item>
<Item Nombre="I246" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="346" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 246" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I247" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="347" Alto="20" Titulo="Titulo 247">
</Item>
<Item Nombre="I248" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="348" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I249" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="349" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I250" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="350" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I251" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="351" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 251">
</Item>
<Item Nombre="I252" Tipo="4" Alineacion="1" Ancho="150" Margen="5" EventoID="352" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 252">
</Item>
<Item Nombre="I253" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="353" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I254" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="354" Alto="25" Titulo="Boton 254">
</Item>
<Item Nombre="I255" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="355" Alto="10">
</Item>
<Item Nombre="I256" Tipo="6" Alineacion="1" Ancho="150" Margen="5" EventoID="356" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 256">
</Item>
<Item Nombre="I257" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="357" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 257" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I258" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="358" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 258">
</Item>
<Item Nombre="I259" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="359" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 259" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I260" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="360" Alto="20" Titulo="Titulo 260">
</Item>
<Item Nombre="I261" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="361" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I262" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="362" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I263" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="363" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I264" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="364" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 264">
</Item>
<Item Nombre="I265" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="365" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 265">
</Item>
<Item Nombre="I266" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="366" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I267" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="367" Alto="25" Titulo="Boton 267">
</Item>
<Item Nombre="I268" Tipo="14" Alineacion="1" Ancho="150" Margen="5" EventoID="368" Alto="10">
</Item>
<Item Nombre="I269" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="369" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 269">
</Item>
<Item Nombre="I270" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="370" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 270" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I271" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="371" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 271">
</Item>
<Item Nombre="I272" Tipo="9" Alineacion="1" Ancho="150" Margen="5" EventoID="372" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 272" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I273" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="373" Alto="20" Titulo="Titulo 273">
</Item>
<Item Nombre="I274" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="374" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I275" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="375" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I276" Tipo="2" Alineacion="1" Ancho="150" Margen="5" EventoID="376" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I277" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="377" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 277">
</Item>
<Item Nombre="I278" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="378" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 278">
</Item>
<Item Nombre="I279" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="379" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I280" Tipo="13" Alineacion="1" Ancho="150" Margen="5" EventoID="380" Alto="25" Titulo="Boton 280">
</Item>
<Item Nombre="I281" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="381" Alto="10">
</Item>
<Item Nombre="I282" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="382" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 282">
</Item>
<Item Nombre="I283" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="383" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 283" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I284" Tipo="8" Alineacion="1" Ancho="150" Margen="5" EventoID="384" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 284">
</Item>
<Item Nombre="I285" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="385" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 285" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I286" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="386" Alto="20" Titulo="Titulo 286">
</Item>
<Item Nombre="I287" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="387" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I288" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="388" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I289" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="389" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I290" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="390" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 290">
</Item>
<Item Nombre="I291" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="391" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 291">
</Item>
<Item Nombre="I292" Tipo="5" Alineacion="1" Ancho="150" Margen="5" EventoID="392" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I293" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="393" Alto="25" Titulo="Boton 293">
</Item>
<Item Nombre="I294" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="394" Alto="10">
</Item>
<Item Nombre="I295" Tipo="6" Alineacion="0" Ancho="150" Margen="5" EventoID="395" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 295">
</Item>
<Item Nombre="I296" Tipo="7" Alineacion="1" Ancho="150" Margen="5" EventoID="396" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 296" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I297" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="397" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 297">
</Item>
<Item Nombre="I298" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="398" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 298" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I299" Tipo="0" Alineacion="0" Ancho="150" Margen="5" EventoID="399" Alto="20" Titulo="Titulo 299">
</Item>
<Item Nombre="I300" Tipo="1" Alineacion="1" Ancho="150" Margen="5" EventoID="400" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I301" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="401" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I302" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="402" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I303" Tipo="3" Alineacion="0" Ancho="150" Margen="5" EventoID="403" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 303">
</Item>
<Item Nombre="I304" Tipo="4" Alineacion="1" Ancho="150" Margen="5" EventoID="404" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 304">
</Item>
<Item Nombre="I305" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="405" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I306" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="406" Alto="25" Titulo="Boton 306">
</Item>
<Item Nombre="I307" Tipo="14" Alineacion="0" Ancho="150" Margen="5" EventoID="407" Alto="10">
</Item>
<Item Nombre="I308" Tipo="6" Alineacion="1" Ancho="150" Margen="5" EventoID="408" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Cuadro 308">
</Item>
<Item Nombre="I309" Tipo="7" Alineacion="0" Ancho="150" Margen="5" EventoID="409" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Lista 309" Items="uno&#13;&#10;dos">
</Item>
<Item Nombre="I310" Tipo="8" Alineacion="0" Ancho="150" Margen="5" EventoID="410" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 310">
</Item>
<Item Nombre="I311" Tipo="9" Alineacion="0" Ancho="150" Margen="5" EventoID="411" Alto="40" Tabla="ndsPersonas" Campo="Valor" Titulo="Opciones 311" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2">
</Item>
<Item Nombre="I312" Tipo="0" Alineacion="1" Ancho="150" Margen="5" EventoID="412" Alto="20" Titulo="Titulo 312">
</Item>
<Item Nombre="I313" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="413" Alto="21" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I314" Tipo="1" Alineacion="0" Ancho="150" Margen="5" EventoID="414" Alto="40" Tabla="ndsPersonas" Campo="Valor">
</Item>
<Item Nombre="I315" Tipo="2" Alineacion="0" Ancho="150" Margen="5" EventoID="415" Alto="21" Tabla="ndsPersonas" Campo="Valor" Items="uno&#13;&#10;dos&#13;&#10;tres">
</Item>
<Item Nombre="I316" Tipo="3" Alineacion="1" Ancho="150" Margen="5" EventoID="416" Alto="21" Tabla="ndsPersonas" Campo="Valor" Titulo="Marca 316">
</Item>
<Item Nombre="I317" Tipo="4" Alineacion="0" Ancho="150" Margen="5" EventoID="417" Alto="40" Tabla="ndsPersonas" Campo="Valor" Items="Si&#13;&#10;No" Valores="uno&#13;&#10;dos" Columnas="2" Titulo="Opcion 317">
</Item>
<Item Nombre="I318" Tipo="5" Alineacion="0" Ancho="150" Margen="5" EventoID="418" Alto="80" Tabla="ndsPersonas" Campos="id&#13;&#10;Valor" Titulos="Codigo&#13;&#10;Valor" Medidas="40&#13;&#10;80">
</Item>
<Item Nombre="I319" Tipo="13" Alineacion="0" Ancho="150" Margen="5" EventoID="419" Alto="25" Titulo="Boton 319">
</Item>
</Punto>
</Ficha>
