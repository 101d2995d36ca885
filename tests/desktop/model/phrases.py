"""The program's answers, as the engine holds them: read from the table the
build writes (phrase-table, into the build folder), so that a phrase is
written once, in the engine, and checked letter for letter by the engine's
own tests. A test names the keyword whose row it expects, or asks whether a
line is one of the base's answers; it never spells an answer out."""
import json
import os
from functools import lru_cache

from .waits import Failure


@lru_cache(maxsize=None)
def table():
    path = os.environ.get("TARABON_PHRASES")
    if not path:
        raise Failure("TARABON_PHRASES names no phrase table (the build writes tests/desktop/phrases.json)")
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def keyword_answer(keyword):
    """The answer of the keyword row whose keyword is exactly `keyword`."""
    rows = table()
    if keyword not in rows["keywords"]:
        raise Failure(f"no keyword row «{keyword}» in the phrase base")
    return rows["keyword_answers"][rows["keywords"].index(keyword)]


def person_line(text):
    return table()["person_prefix"] + text


def answer_line(text):
    return table()["answer_prefix"] + text


def answer_to(keyword):
    """The transcript's answer line for a say answered by this keyword's row."""
    return answer_line(keyword_answer(keyword))


def exchange(said, keyword):
    """The transcript's two lines for a say answered by a keyword row."""
    return f"{person_line(said)}\n{answer_to(keyword)}\n"


def answers():
    """Every answer the program can give."""
    rows = table()
    return set(rows["keyword_answers"]) | set(rows["question_answers"]) | set(rows["statement_answers"])


def is_answer_line(line):
    prefix = table()["answer_prefix"]
    return line.startswith(prefix) and line[len(prefix):] in answers()
