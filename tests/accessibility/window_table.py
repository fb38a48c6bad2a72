"""The window as the Python tests know it, written once: the buttons in
their Tab order, each with the speed its press sets (None: its press
changes nothing), its box in the window's client area, and its accessible
name and description in each language; and the words for each state of
the flight."""

BUTTONS = [
    {"speed": "normal", "place": (24, 280),
     "en": ("Play", "Fly at the normal speed"),
     "ru": ("Пуск", "Лететь с обычной скоростью")},
    {"speed": "fast", "place": (112, 280),
     "en": ("Fast", "Fly at the fast speed"),
     "ru": ("Быстро", "Лететь с большой скоростью")},
    {"speed": None, "place": (200, 280),
     "en": ("Back", "Does nothing; the butterfly only flies forward"),
     "ru": ("Назад", "Ничего не делает: бабочка летит только вперёд")},
    {"speed": "stopped", "place": (288, 280),
     "en": ("Stop", "Stop the butterfly where it is"),
     "ru": ("Стоп", "Остановить бабочку на месте")},
]
BUTTON_SIZE = (75, 25)

FLIGHT = {
    "en": {"normal": "Flying", "fast": "Flying fast", "stopped": "Stopped"},
    "ru": {"normal": "Летит", "fast": "Летит быстро", "stopped": "Остановлена"},
}
