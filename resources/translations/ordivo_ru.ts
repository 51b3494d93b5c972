<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>ActionsHelper</name>
    <message>
        <source>New</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Toggle view</source>
        <translation>Сменить вид</translation>
    </message>
    <message>
        <source>Cleanup</source>
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>DateWidget</name>
    <message>
        <source>Due date</source>
        <translation>Срок</translation>
    </message>
</context>
<context>
    <name>MyCalendar</name>
    <message>
        <source>Previous month</source>
        <translation>Предыдущий месяц</translation>
    </message>
    <message>
        <source>Reset to current date</source>
        <translation>Вернуться к сегодняшней дате</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Следующий месяц</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Donate</source>
        <translation>Поддержать проект</translation>
    </message>
    <message>
        <source>&lt;p&gt;If you fell like you are ready to support Vornu, please do!&lt;br/&gt;&lt;br/&gt;&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Если вы готовы поддержать Vornu, мы будем очень рады!&lt;br/&gt;&lt;br/&gt;&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;The task database was created with a newer version of %1 application.&lt;/p&gt;&lt;p&gt;Please visit &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt; to upgrade your installation.&lt;/p&gt;</source>
        <translation>&lt;p&gt;База задач создана более новой версией программы %1.&lt;/p&gt;&lt;p&gt;Чтобы обновить программу, зайдите на &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Task database failed to load for some reason. %1 can not continue to avoid further database corruption.&lt;/p&gt;&lt;p&gt;Please visit &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt; and request help.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Не удалось загрузить базу задач. %1 не может продолжить работу, чтобы не повредить базу ещё сильнее.&lt;/p&gt;&lt;p&gt;Зайдите на &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt; и обратитесь за помощью.&lt;/p&gt;</translation>
    </message>
</context>
</TS>
