-- The remote database of the day uploads: 15 tables named like the local ones. Load it once into an
-- empty database (mariadb DATABASE < remote-schema.sql). The upload's account needs SELECT, INSERT
-- and DELETE on the database, nothing more.
-- The day tables carry `dia`, the day (dd/mm/yyyy) of the file the row came from: an upload of a day
-- replaces that day's rows. The five master tables are replaced whole at every upload.

CREATE TABLE `caixa` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `passagem` DECIMAL(19,4), `consumo` DECIMAL(19,4), `taxaserv` DECIMAL(19,4), `courver` DECIMAL(19,4),
  `total` DECIMAL(19,4), `dinheiro` DECIMAL(19,4), `cartao` DECIMAL(19,4),
  `comanda` INT, `data` DATETIME,
  `bak1` DECIMAL(19,4), `bak2` DECIMAL(19,4), `bak3` VARCHAR(255),
  `cedito` DECIMAL(19,4), `pix` DECIMAL(19,4),
  KEY `caixa_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `passagens` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `numerodoticket` INT, `agente` VARCHAR(255), `DataDoticket` VARCHAR(20), `Preço` DECIMAL(19,4),
  `passageiros` INT, `crianças` INT, `nome` VARCHAR(255), `pago` VARCHAR(50), `meia` INT,
  `data` DATETIME, `cortesia` INT, `cartao` TINYINT(1), `comanda` INT,
  `back1` DECIMAL(19,4), `back2` DECIMAL(19,4),
  KEY `passagens_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `consumo` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `ticketpas` INT, `ticketconsumo` VARCHAR(50), `produto` VARCHAR(255), `quantidade` DECIMAL(19,4),
  `valor` DECIMAL(19,4), `data` DATETIME, `bac1` INT, `bac2` VARCHAR(255), `vendedor` VARCHAR(20),
  `local` VARCHAR(50), `bac3` VARCHAR(50), `bac4` VARCHAR(255), `pedido` INT,
  KEY `consumo_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `cortesia` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `ticketpas` INT, `ticketconsumo` VARCHAR(50), `produto` VARCHAR(255), `quantidade` DECIMAL(19,4),
  `valor` DECIMAL(19,4), `data` DATETIME, `bac1` INT, `bac2` VARCHAR(255), `vendedor` VARCHAR(20),
  `local` VARCHAR(50), `bac3` VARCHAR(50), `bac4` VARCHAR(255), `motivo` TEXT,
  KEY `cortesia_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `retirado` LIKE `cortesia`;
CREATE TABLE `excluido` LIKE `cortesia`;

CREATE TABLE `credito` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `ticketpas` INT, `ticketbar` INT, `agente` VARCHAR(255), `nome` VARCHAR(255), `data` DATETIME,
  `valor` DECIMAL(19,4), `comissao` DECIMAL(19,4), `motivo` TEXT, `comanda` INT, `bac2` VARCHAR(255),
  KEY `credito_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `debito` LIKE `credito`;

CREATE TABLE `entradas` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `codigo` INT, `artigo` VARCHAR(255), `quantidade` DECIMAL(19,4), `data` DATETIME,
  `valor` DECIMAL(19,4), `admin` VARCHAR(255), `bak` VARCHAR(255), `bak2` VARCHAR(255),
  `bak3` VARCHAR(255),
  KEY `entradas_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `saida` LIKE `entradas`;

CREATE TABLE `clientes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `CódigoCliente` INT, `Nome` VARCHAR(255), `Endereço` VARCHAR(255), `Cidade` VARCHAR(255),
  `Estado` VARCHAR(50), `CEP` VARCHAR(50), `cnpj` VARCHAR(50), `Telefone` VARCHAR(50),
  `Ramal` VARCHAR(50), `celular` VARCHAR(50), `Email` VARCHAR(255), `Observações` TEXT,
  `bairro` VARCHAR(255), `comissao` DECIMAL(19,4), `paga` TINYINT(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `estoque` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `codigodoproduto` INT, `artigo` VARCHAR(255), `quantidade` DECIMAL(19,4), `UINIDADE` VARCHAR(50),
  `obs` TEXT, `minimo` DECIMAL(19,4), `bac` TEXT, `SETOR` VARCHAR(255), `bac2` VARCHAR(255),
  `bac3` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `produtos` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `produto` VARCHAR(255), `valor venda` DECIMAL(19,4), `grupo` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `usuarios` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `nome_age` VARCHAR(255), `niv_age` INT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `receita` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `codigodarecita` INT, `produto` VARCHAR(255), `artigo` VARCHAR(255), `quantidade` VARCHAR(50),
  `bac1` VARCHAR(255), `bac2` VARCHAR(255), `bac3` VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
