#!/usr/bin/env python3
"""Writes the sample database the README's screenshots show: a few groups of tasks, due dates
counted from today so that the urgency counters show all three colours.
    tools/screenshot-data.py <database.xml>"""
import datetime
import sys
import uuid
from xml.sax.saxutils import escape, quoteattr

INBOX = "{B78901E8-4787-4e9e-8977-F940608E4FB9}"
COMPLETED = "{51E5F2F1-6282-4377-8A69-E26B937A47AD}"
TRASH = "{86234C26-8E85-4c76-B80F-6046775B506A}"

today = datetime.date.today()


def at(days, hour, minute=0):
    """Milliseconds since 1970 UTC of a local time some days from today."""
    moment = datetime.datetime.combine(today + datetime.timedelta(days=days), datetime.time(hour, minute))
    return int(moment.astimezone().timestamp() * 1000)


# (name, notes, due as (days, hour) or None, completed)
groups = [
    ("Inbox", INBOX, "", [
        ("Send the quarterly figures to Anna", "The March sheet, with the travel costs split out", (0, 17), False),
        ("Pick up the parcel at the post office", "", (-1, 12), False),
        ("Book a table for Friday", "", (1, 19), False),
        ("Renew the car insurance", "Compare the two offers first", (2, 9), False),
        ("Plan the weekend trip to the lakes", "", (9, 10), False),
        ("Read the new project brief", "", None, False),
        ("Call the plumber about the kitchen tap", "", (0, 8), True),
    ]),
    ("Completed", COMPLETED, "", [
        ("Pay the electricity bill", "", (-3, 12), True),
    ]),
    ("Trash", TRASH, "", []),
    ("Work", str(uuid.uuid4()).join("{}").upper(), "star_blue", [
        ("Prepare the slides for Monday", "Ten slides at most", (1, 9), False),
        ("Review the budget draft", "", (4, 15), False),
        ("Answer the customer survey mail", "", None, False),
    ]),
    ("Home", str(uuid.uuid4()).join("{}").upper(), "home", [
        ("Water the plants", "", (0, 20), False),
        ("Fix the bike light", "", (6, 18), False),
    ]),
    ("Calls", str(uuid.uuid4()).join("{}").upper(), "mobile", [
        ("Call grandma", "", (3, 18), False),
    ]),
    ("Some day", str(uuid.uuid4()).join("{}").upper(), "someday", [
        ("Learn to play the ukulele", "", None, False),
    ]),
]

created = at(-10, 9)
out = ['<?xml version="1.0" encoding="UTF-8"?><taskdb version="1"><groups>']
tasks = []
for name, gid, icon, entries in groups:
    out.append("<g name=%s id=%s>" % (quoteattr(name), quoteattr(gid)))
    if icon:
        out.append("<icon>%s</icon>" % icon)
    for title, notes, due, done in entries:
        tid = str(uuid.uuid4()).join("{}")
        out.append("<tid>%s</tid>" % tid)
        task = "<t><id>%s</id><name>%s</name>" % (tid, escape(title))
        if notes:
            task += "<notes>%s</notes>" % escape(notes)
        task += "<completed>%s</completed>" % ("yes" if done else "no")
        if due:
            task += "<due>%d</due>" % at(*due)
        task += "<tcrt>%d</tcrt>" % created
        if done:
            task += "<tcmpl>%d</tcmpl>" % at(-1, 18)
        tasks.append(task + "</t>")
    out.append("</g>")
out.append("</groups><todos>")
out.extend(tasks)
out.append("</todos></taskdb>")

with open(sys.argv[1], "w", encoding="utf-8") as database:
    database.write("".join(out))
