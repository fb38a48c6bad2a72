<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>TFrmAnim</name>
    <message>
        <source>Sky</source>
        <translation>Небо</translation>
    </message>
    <message>
        <source>Butterfly</source>
        <translation>Бабочка</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Fly at the normal speed</source>
        <translation>Лететь с обычной скоростью</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Быстро</translation>
    </message>
    <message>
        <source>Fly at the fast speed</source>
        <translation>Лететь с большой скоростью</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Does nothing; the butterfly only flies forward</source>
        <translation>Ничего не делает: бабочка летит только вперёд</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Stop the butterfly where it is</source>
        <translation>Остановить бабочку на месте</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановлена</translation>
    </message>
    <message>
        <source>Flying</source>
        <translation>Летит</translation>
    </message>
    <message>
        <source>Flying fast</source>
        <translation>Летит быстро</translation>
    </message>
</context>
</TS>
